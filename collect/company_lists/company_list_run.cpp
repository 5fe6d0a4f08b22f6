#include "collect/company_lists/company_list_run.h"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "collect/child/collection_steps.h"
#include "collect/company_lists/list_collectors.h"
#include "collect/company_lists/list_task_recovery.h"
#include "common/files/data_file.h"
#include "common/files/file_numbers.h"
#include "common/files/file_registry.h"
#include "common/files/text_file_read.h"
#include "common/logs/message_box.h"
#include "common/screens/message_style.h"
#include "common/settings/multi_task_count.h"
#include "common/state/run_state.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/companies/company_list.h"
#include "marketdata/companies/industry_list.h"
#include "marketdata/records/company_file_recovery.h"
#include "marketdata/records/key_layout.h"
#include "marketdata/split_runs/split_run_builder.h"
#include "marketdata/split_runs/split_run_frame.h"

namespace collect {

namespace {

// The collector of the country in hand, whose files the run works on.
const ListCollectorKind& FilesOfCountry() { return ListCollectorOf(common::State().context.countryCode); }

// Step 01: the industry rows to collect (category "0050", flag "1") cut into
// the parts' industry lists and task records.
bool SplitIndustries(marketdata::SplitRun& run) {
    const ListCollectorKind& files = FilesOfCountry();
    marketdata::IndustryLoadReq request;
    request.FNameIdx = files.home.industryFile;
    request.Concati = files.industryNamePart;
    request.MarketFilter = files.market;
    request.CategoryFilter = "0050";
    request.FlagFilter = "1";
    marketdata::SetKeyLayout3(request.SortKeys);
    std::vector<marketdata::IndustryRec> rows;
    if (!marketdata::LoadIndustryList(request, run.env, rows)) {
        common::ShowWarning("業種情報が存在しません。　", common::msg_style::kExclamation);
        return false;
    }
    for (const long fileNumber : {files.home.industryFile, files.home.companyListFile}) {
        common::CFFIL75M(fileNumber, run.processNumber, run.env);
    }
    for (const long fileNumber : common::file_number::kStatusFiles) {
        common::CFFIL75M(fileNumber, run.processNumber, run.env);
    }
    marketdata::WriteSplitRunTasks(run.processNumber, static_cast<long>(rows.size()), common::ReadMultiTaskCount(),
                                   run.env, run.msg, [&](long sequence, long first, long last) {
                                       marketdata::BuildIndustryLines(files.home.industryFile, run.processNumber,
                                                                      sequence, files.industryNamePart, "", run.env,
                                                                      std::span(rows).subspan(first, last - first));
                                   });
    return true;
}

// A part's finished industries go into its industry list, so that its child
// skips them (the Chinese collector keeps no such record), and a company
// listed twice keeps its first line.
void RecoverPart(marketdata::SplitRun& run, const marketdata::SplitRunPart& part) {
    const ListCollectorKind& files = FilesOfCountry();
    if (files.recordsFinished) {
        RecoverListTask(files.home.industryFile, part.procIdx, part.sequence, run.env, run.msg);
    }
    KeepFirstLinePerCompany(
        common::BuildDataFilePath(files.home.companyListFile, part.procIdx, part.sequence, "", ".tmp", run.env), files);
}

bool CollectLists(marketdata::SplitRun& run) {
    return marketdata::RunPartsInChildren(run, RecoverPart, run.processName + "の収集を中断します。　");
}

// The commit point: the parts' company lines are gathered without being
// deleted, so that a repeat of this step finds them again. A company that two
// parts list keeps the line of the first, as one part keeps its first.
bool GatherLists(marketdata::SplitRun& run) {
    const ListCollectorKind& files = FilesOfCountry();
    if (!marketdata::GatherPartFiles(run, files.home.companyListFile, ".tmp", RecoverPart)) return false;
    KeepFirstLinePerCompany(common::BuildDataFilePath(files.home.companyListFile, 0, 0, "", ".tmp", run.env), files);
    marketdata::GatherPartLogs(run);
    return true;
}

// The companies of the country's list as entries of its industry source.
void EnterCompanies(marketdata::SplitRun& run, const ListCollectorKind& files) {
    std::vector<std::string> lines;
    common::CFFIL21M(common::BuildDataFilePath(files.home.companyListFile, 0, 0, "", "", run.env), lines);
    std::vector<marketdata::IndustryRec> entries;
    for (const std::string& line : lines) {
        marketdata::ListRec company;
        if (!marketdata::LineToListRec(line, company)) continue;
        marketdata::ListRecToIndustryRec(company, entries.emplace_back());
    }
    if (entries.empty()) return;
    marketdata::BuildIndustryLines(files.home.industryFile, 0, 0, "", ".tmp", run.env, entries);
    marketdata::CommitIndustryList(files.home.industryFile, 0, 0, "", ".tmp", common::CFFIL03M(files.home.industryFile),
                                   run.env, run.msg);
}

// Step 04: the gathered lines merged into the country's list by company, a
// company the list holds keeping its code's spelling, the parts' files
// deleted, and the list carried into the code master. Every stage works
// from the files the stage before left, so a repeat of the step gives the
// same result.
bool BuildCodeMaster(marketdata::SplitRun& run) {
    const ListCollectorKind& files = FilesOfCountry();
    KeepHeldSpellings(common::BuildDataFilePath(files.home.companyListFile, 0, 0, "", ".tmp", run.env),
                      common::BuildDataFilePath(files.home.companyListFile, 0, 0, "", "", run.env), files);
    std::vector<std::string> merged;
    marketdata::RecoverInCompanyOrder(files.home.companyListFile, 0, 0, "", ".tmp",
                                      common::CFFIL03M(files.home.companyListFile), run.env, run.msg, merged);
    for (const long fileNumber : {files.home.industryFile, files.home.companyListFile}) {
        common::CFFIL75M(fileNumber, run.processNumber, run.env);
    }
    EnterCompanies(run, files);
    marketdata::CFIDXI0M(run.env, run.msg);
    marketdata::CFCDMI1M(marketdata::kIndustryListFileNumber, 0, "", run.env, run.msg);
    return marketdata::FinishSplitRun(run);
}

constexpr marketdata::SplitRunStep kSteps[] = {SplitIndustries, CollectLists, GatherLists, BuildCodeMaster};

void ShowListSteps(common::MSGRec& msg, const std::string& step) {
    marketdata::ShowStepList(msg, common::State().context.processName + " の収集", CollectionStepLines(),
                             std::atol(step.c_str()));
}

}  // namespace

bool ALIST00M() { return marketdata::RunSplitRun("ALIST00M", {kSteps, ShowListSteps, nullptr}); }

}  // namespace collect
