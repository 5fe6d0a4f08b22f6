/*
 * Runs one task over the companies of its part. It rebuilds the part's work files, loads the
 * part's code-master records, and hands each company to the kind's collectCompany. The result line
 * goes to the result work file, and the company's marked record then goes to the list work file.
 * Fetch, LogMissing and IsAnotherStocksPage are the helpers a kind's collector calls back through
 * the run while it reads a company. The end status, "Z" for a full pass or "S" for a stop, is
 * written whether or not any company was found.
 */
#include "collect/company_pages/company_page_collector.h"

#include <optional>

#include "collect/child/child_collection.h"
#include "collect/company_pages/company_report_run.h"
#include "common/files/data_file.h"
#include "common/files/file_numbers.h"
#include "common/files/name_part.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/task_files.h"
#include "common/text/web_text.h"
#include "marketdata/records/company_code.h"
#include "marketdata/records/key_layout.h"
#include "marketdata/split_runs/split_run_frame.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

// Both status flags of a company take one of these values: "1" when its page was read, "9" when it
// was not.
constexpr const char* kRead = "1";
constexpr const char* kNotRead = "9";

// The key's Flag2 and the record's Attr2 always receive the same flag.
void MarkCompany(marketdata::CdmRec& company, const char* flag) {
    company.Key.Flag2 = flag;
    company.Attr2 = flag;
}

// The company as the per-company warnings name it: "7203:トヨタ自動車".
std::string CompanyText(const marketdata::CdmRec& company) {
    return platform::TrimBlanks(company.Key.CorpCode) + ":" + marketdata::CompanyName(company);
}

}  // namespace

CompanyPageRun::CompanyPageRun(const CompanyPageKind& kind, common::EnvRec& env, common::MSGRec& msg,
                               common::TSDRec& task)
    : env(env), msg(msg), task(task), kind_(kind) {}

void CompanyPageRun::Run() {
    common::ProcedureIdGuard guard(kind_.id);
    const common::ProcessContext& context = common::State().context;
    OpenChildCollection(kind_.id, msg, kind_.preparingText);
    common::SortKeyRec keys;
    marketdata::SetKeyLayout3(keys);
    if (kind_.usesIndustries) LoadIndustries();

    // The result work file is keyed by the result file number, the task's ProcIdx and
    // TaskSequence, and ends in ".tmp". The list work file uses the same index and sequence.
    resultPath_ = common::BuildDataFilePath(context.resultFileNumber, task.ProcIdx, task.TaskSequence, "", ".tmp", env);
    listPath_ = marketdata::PartWorkFilePath(env, task.ProcIdx, task.TaskSequence);
    // Also after a failed run ("E"): the companies an earlier run of the part
    // finished are kept rather than collected again.
    RecoverCompanyPart(env, msg, context.resultFileNumber, task.ProcIdx, task.TaskSequence);

    marketdata::CdmTbl companies;
    // Nothing left to collect is a finished part, not one the parent waits for.
    std::string end = "Z";
    // When this returns true, `companies` holds the part's records that pass the kind's category
    // filter and they are collected. Otherwise only a warning is written and `end` stays "Z".
    if (marketdata::CFCDM10M(marketdata::kCodeMasterFileNumber, task.ProcIdx, task.TaskSequence, "",
                             context.countryCode, kind_.categoryFilter, "1", env, keys, companies)) {
        common::SetTaskDetailStatus(common::file_number::kRunReport, "S", "B", env, task);
        common::State().TaskPhase = "01";
        // `end` comes back "S" when a stop was requested partway. Only a full pass sets the
        // progress to 1 of 1.
        end = CollectCompanies(companies);
        if (end == "Z") {
            msg.lngNumerator = 1;
            msg.lngDenominator = 1;
        }
    } else if (kind_.logNoCompany != nullptr) {
        kind_.logNoCompany();
    } else {
        common::WriteInfoLog(common::LogSwitch(1), kind_.id, common::log_tag::kWarning, "02",
                             "処理対象の企業が存在しません（アプリケーションエラーの可能性があります）　");
    }
    // The end status is written on every path, including the one where no company was found.
    common::SetTaskDetailStatus(common::file_number::kEndReport, "S", end, env, task);
    CloseChildCollection(kind_.id);
}

void CompanyPageRun::LoadIndustries() {
    marketdata::IndustryLoadReq request;
    request.MarketFilter = common::State().context.countryCode;
    if (marketdata::LoadIndustryList(request, env, industries_)) return;
    common::WriteInfoLog(common::LogSwitch(1), kind_.id, common::log_tag::kWarning, "01",
                         "業種情報が存在しないので、市場コードは付与されません。　");
}

std::string CompanyPageRun::CollectCompanies(marketdata::CdmTbl& companies) {
    const long n = static_cast<long>(companies.size());
    // i runs from 1 to n for the progress display and indexes the table at i-1. For example, the
    // third of ten companies shows as 3 of 10 and uses element 2.
    for (long i = 1; i <= n; ++i) {
        marketdata::CdmRec& company = companies[static_cast<std::size_t>(i - 1)];
        marketdata::ShowCompanyProgress(msg, company, i, n);
        // The stop check comes before a company is read. A company is then either handled with
        // both of its lines or not touched, so a stopped part resumes at it.
        if (StopRequested()) return "S";
        std::string resultLine;
        // A code that cannot fill the page address is a company not read.
        if (marketdata::AcceptStockCode(kind_.id, company.Key) && kind_.collectCompany(*this, company, resultLine)) {
            MarkCompany(company, kRead);
            common::AppendLineToFile(resultPath_, resultLine);
        } else {
            MarkCompany(company, kNotRead);
        }
        // The list line is written last: a company without its line is
        // collected again when the part resumes.
        company.Key.Flag1 = "0";
        std::string line;
        marketdata::CdmRecToLine(company, line);
        common::AppendLineToFile(listPath_, line);
    }
    return "Z";
}

bool CompanyPageRun::StopRequested() { return common::TaskStopRequested(env, task); }

bool CompanyPageRun::Fetch(FetchRec& fetch, const std::string& url, const std::string& callerTag,
                           const marketdata::CdmRec& company) {
    fetch.Url = url;
    // A positive return from CWHTM12M counts as a page fetched into PageText() and PageLink().
    // Zero or a negative value counts as a failure.
    if (CWHTM12M(common::State().context.processName, callerTag, fetch, PageText(), PageLink(), false) > 0) {
        return true;
    }
    LogMissing("無し(2) ", company);
    return false;
}

void CompanyPageRun::LogMissing(const char* which, const marketdata::CdmRec& company) {
    common::WriteInfoLog(common::LogSwitch(1), kind_.id, common::log_tag::kWarning, "00",
                         common::State().context.processName + which + CompanyText(company));
}

bool CompanyPageRun::IsAnotherStocksPage(const FetchRec& fetch, std::span<const CodePlace> places,
                                         const std::string& code, const marketdata::CdmRec& company) {
    const common::ProcessContext& context = common::State().context;
    const common::Market& market = CodeMarketOf(context.countryCode);
    // The asked code is built with the market suffix stored in the company's record, for the
    // market of the run's country code. `other` is empty when the page states no different stock.
    const std::optional<std::string> other =
        AnotherStockStated(places, AskedStockCode(code, marketdata::StoredMarketSuffix(company), market), market);
    if (!other) return false;
    common::WriteInfoLog(common::LogSwitch(1), kind_.id, common::log_tag::kWarning, "00",
                         context.processName + "のページが別の銘柄です。　" + CompanyText(company) +
                             "　ページの銘柄=<" + *other + ">　" + fetch.Url);
    return true;
}

std::string CompanyUrl(const std::string& urlTemplate, const std::string& code) {
    // The code is checked before it is substituted, so a template is never filled with a refused
    // code.
    common::RequireSafeNamePart(code, "CompanyUrl");
    std::string url = urlTemplate;
    common::ReplaceInPlace(url, "@Code@", code);
    return url;
}

}  // namespace collect
