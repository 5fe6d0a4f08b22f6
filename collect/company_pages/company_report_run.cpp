/*
 * Drives company collection as a split run from a table of steps. The steps split the companies
 * into parts, collect the parts in child processes, gather the parts' results and lists, apply the
 * lists, and update the result master. The research kind (process index 7) runs two more steps
 * that attach and extract industries. ShowCollectionSteps lists the step names in the same order.
 * RecoverCompanyPart rebuilds a part's list and result work files, and the child's own run calls
 * it too.
 */
#include "collect/company_pages/company_report_run.h"

#include <cstdlib>
#include <vector>

#include "collect/child/collection_steps.h"
#include "collect/company_pages/research_industries.h"
#include "common/files/data_file.h"
#include "common/state/run_state.h"
#include "marketdata/companies/industry_list.h"
#include "marketdata/records/company_file_recovery.h"
#include "marketdata/split_runs/split_run_frame.h"

namespace collect {

namespace {

// Process index 7 selects the research run, which uses all seven steps instead of the first five.
constexpr long kResearchKind = 7;

// atol yields 0 for text that is not a number, so such a run is never the research kind.
long ProcessKind() { return std::atol(common::State().context.processIndexText.c_str()); }
long ResultFile() { return common::State().context.resultFileNumber; }

void RecoverResults(marketdata::SplitRun& run, const marketdata::SplitRunPart& part) {
    marketdata::CFCPIR0M(ResultFile(), part.procIdx, part.sequence, "", ".tmp", ".txt", run.env, run.msg);
}

void RecoverPart(marketdata::SplitRun& run, const marketdata::SplitRunPart& part) {
    RecoverCompanyPart(run.env, run.msg, ResultFile(), part.procIdx, part.sequence);
}

bool CollectParts(marketdata::SplitRun& run) {
    return marketdata::RunPartsInChildren(run, RecoverPart, run.processName + "の収集を中断します。　");
}

// The commit point: the parts' lists and results are gathered without being
// deleted, so that a repeat of this step finds them again.
bool GatherParts(marketdata::SplitRun& run) {
    return marketdata::GatherPartFiles(run, ResultFile(), "", RecoverResults) && marketdata::GatherPartLists(run);
}

bool UpdateResultMaster(marketdata::SplitRun& run) {
    marketdata::CFCPIR0M(ResultFile(), 0, 0, "", ".tmp", ".txt", run.env, run.msg);
    common::CFFIL75M(ResultFile(), run.processNumber, run.env);
    // The research run stops here without finishing because its last step,
    // ExtractResearchIndustries, calls FinishSplitRun. Each kind finishes the split run once, in
    // its final step.
    if (ProcessKind() == kResearchKind) return true;
    return marketdata::FinishSplitRun(run);
}

bool AttachResearchIndustries(marketdata::SplitRun& run) { return CFMLTC1M(run.env, run.msg); }

// The industry rows and codes, then the code master's industry records
// rebuilt from the list that now holds them.
bool ExtractResearchIndustries(marketdata::SplitRun& run) {
    AMLTX41M(run.env, run.msg);
    marketdata::CFCDMI1M(marketdata::kIndustryListFileNumber, 0, "", run.env, run.msg);
    return marketdata::FinishSplitRun(run);
}

// The order is the run order. ACORP00M cuts the span after the fifth step for every kind but
// research, so the last two steps must stay at the end.
constexpr marketdata::SplitRunStep kSteps[] = {
    marketdata::SplitCompaniesIntoParts, CollectParts,       GatherParts,
    marketdata::ApplyPartLists,          UpdateResultMaster, AttachResearchIndustries,
    ExtractResearchIndustries,
};

}  // namespace

void RecoverCompanyPart(common::EnvRec& env, common::MSGRec& msg, long resultFile, long procIdx, long taskSeq) {
    marketdata::RecoverPartList(env, msg, procIdx, taskSeq);
    marketdata::CFCPIR0M(resultFile, procIdx, taskSeq, "", ".tmp", ".txt", env, msg);
}

void ShowCollectionSteps(common::MSGRec& msg, const std::string& step) {
    const std::string& name = common::State().context.processName;
    std::vector<std::string> lines = CollectionStepLines();
    lines.push_back(name + " の更新");
    // These two lines match the two extra steps, so the displayed list has one line per step that
    // runs.
    if (ProcessKind() == kResearchKind) {
        lines.push_back("ロイター業種の付与");
        lines.push_back("ロイター業種の抽出");
    }
    marketdata::ShowStepList(msg, name + " の収集", lines, std::atol(step.c_str()));
}

bool ACORP00M() {
    // For example, process index 7 runs all seven steps. Any other index runs five, ending at
    // UpdateResultMaster, which then finishes the split run.
    const std::size_t count = ProcessKind() == kResearchKind ? 7 : 5;
    return marketdata::RunSplitRun("ACORP00M", {std::span(kSteps, count), ShowCollectionSteps, nullptr});
}

}  // namespace collect
