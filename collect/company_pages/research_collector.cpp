/*
 * CollectResearch, handed to CompanyPageRun through kResearch, fetches one stock's report page and
 * rejects four kinds of page: a failed fetch, the site's redirect answer, a page without a report,
 * and a page of another stock. A page that passes is parsed into a MultexRec and written as the
 * result line. The stock's research mark and industry name are then stamped from that record. The
 * industry name is cleared before any check, so a rejected stock leaves with none.
 */
#include "collect/company_pages/research_collector.h"

#include <cstdint>

#include "collect/company_pages/company_page_collector.h"
#include "collect/company_pages/research_report_page.h"
#include "collect/web/page_cell_table.h"
#include "collect/web/page_fetch.h"
#include "collect/web/page_stock.h"
#include "common/logs/logs.h"
#include "common/state/run_state.h"
#include "marketdata/companies/multex_record.h"
#include "marketdata/companies/research_fields.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

constexpr const char* kId = "AMLTX30M";
// The report site's answer for a stock it has no report page for.
constexpr std::int32_t kNoReportPage = -302;

bool CollectResearch(CompanyPageRun& run, marketdata::CdmRec& stock, std::string& resultLine) {
    // Cleared ahead of every early return, so a stock rejected here keeps no industry name from an
    // earlier run.
    marketdata::ResearchIndustryName(stock).clear();
    FetchRec fetch;
    fetch.Url = FillReportUrl(common::State().context.urlTemplate1, stock);
    const std::int32_t result =
        CWHTM12M(common::State().context.processName, kId, fetch, PageText(), PageLink(), false);
    std::int32_t row = 0;
    std::int32_t col = 0;
    // A non-positive result other than the redirect counts as a failed fetch. The redirect falls
    // through to the next check and is logged as a stock without a report.
    if (result <= 0 && result != kNoReportPage) {
        run.LogMissing("無し(2) ", stock);
        return false;
    }
    if (result == kNoReportPage || CheckReportPage(PageText(), row, col) < 1) {
        run.LogMissing("無し(1) ", stock);
        return false;
    }
    // The page names its stock above "関連情報", "トヨタ自動車【7203】【東証1部】",
    // the cell the report's company name is read from.
    const CodePlace places[] = {TitlePlace(fetch), LabelledPlace(PageText(), "関連情報", kAbove)};
    // The trimmed CorpCode is compared with the page title and with the cell above "関連情報". A page
    // of another stock is dropped before any line is written.
    if (run.IsAnotherStocksPage(fetch, places, platform::TrimBlanks(stock.Key.CorpCode), stock)) return false;
    marketdata::MultexRec report;
    ParseResearchReportPage(stock, PageText(), report);
    marketdata::MultexRecToLine(report, resultLine);
    marketdata::ProcMarkRec& mark = marketdata::ResearchMark(stock);
    mark.MarkFlag = "1";
    // report.Key was copied from the stock's Key by ParseResearchReportPage, so the stamp is that
    // key's own update date and time.
    mark.MarkDate = report.Key.UpdateDate;
    mark.MarkTime = report.Key.UpdateTime;
    marketdata::ResearchIndustryName(stock) = report.Text[3];
    return true;
}

void LogNoStock() {
    common::WriteErrorLog(common::State().errorLogOn, kId, common::log_tag::kErrApl, "02",
                          std::string(kId) + "(2)：企業一覧が存在しません。");
}

constexpr CompanyPageKind kResearch{
    .id = kId,
    .collectCompany = CollectResearch,
    .categoryFilter = "",
    .preparingText = "ロイター業種の収集準備中",
    .usesIndustries = false,
    .logNoCompany = LogNoStock,
};

}  // namespace

bool AMLTX30M(long, const std::string&, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    // Run's outcome is not looked at.
    CompanyPageRun(kResearch, env, msg, task).Run();
    return true;
}

}  // namespace collect
