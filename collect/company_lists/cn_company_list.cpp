/*
 * Collects Chinese company lists for one child task. ALSCN30M hands kChinaKind to a
 * ListCollectorRun, which calls CollectIndustry once for each of the task's industry rows.
 * CollectIndustry fetches that industry's single page and finds the cell labelled 市場コード. It then
 * reads companies from every second grid row below that cell, since each company fills a code row
 * and the row beneath. Rows whose code fails the Chinese stock-code form, or whose market cell
 * fails AcceptListedMarket, are logged and skipped. Each kept company becomes a ListRec through
 * BuildCnListRec, and the page's lines go to the task's part file in one append.
 */
#include "collect/company_lists/cn_company_list.h"

#include "collect/company_lists/list_collector_run.h"
#include "collect/web/page_stock.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/markets/markets.h"
#include "marketdata/records/company_code.h"

namespace collect {

namespace {

constexpr const char* kOwnId = "ALSCN30M";
// This caps the companies read per page. With two grid rows each, the last code row read is first
// + 38.
constexpr long kMaxCompanies = 20;

// This is declared ahead because kChinaKind names it before its definition.
IndustryEnd CollectIndustry(ListCollectorRun& run, marketdata::IndustryRec& industry);

// Every industry row of the task, whatever its market and category.
constexpr ListCollectorKind kChinaKind{.id = kOwnId,
                                       .home = common::kChina,
                                       .industryNamePart = "Market",
                                       .market = "",
                                       .category = "",
                                       .recordsFinished = false,
                                       .pagesUntilNotFound = false,
                                       .codeForm = marketdata::IsChineseStockCode,
                                       .denominator = IndustryCount,
                                       .collectIndustry = CollectIndustry};

// A row whose market names an exchange of codes of another width than its
// code's ("600000" on "香港メインボード") names another stock than the code:
// its company would be priced in the other exchange's currency.
bool AcceptListedMarket(const std::string& code, const std::string& market, const std::string& url) {
    // A market that NamedExchange does not recognise passes without the code check.
    if (common::NamedExchange(common::kChina, market) == nullptr ||
        AskedStockCode(code, market, common::kChina) != code) {
        return true;
    }
    // The row is only skipped, not failed: the caller goes on with the next row.
    common::WriteInfoLog(common::LogSwitch(1), kOwnId, common::log_tag::kWarning, "00",
                         ListName(kChinaKind) + "の市場がコードと合わない企業を読み飛ばしました。　" +
                             common::ShownInLog(code + " " + market) + "    URL=" + common::ShownInLog(url));
    return false;
}

IndustryEnd CollectIndustry(ListCollectorRun& run, marketdata::IndustryRec& industry) {
    FetchRec fetch;
    std::int32_t first = 0;
    std::int32_t col = 0;
    // Any other outcome (a cancel, a failed fetch, no table, or another industry's page) goes back
    // to the run before anything is written.
    const IndustryEnd end = run.FetchCompanyTable(industry, FindCnTableStart, "市場コード", fetch, first, col);
    if (end != IndustryEnd::Finished) return end;
    std::string lines;
    for (long company = 0; company < kMaxCompanies; ++company) {
        // Company k starts at row first + 2k. With first = 5, code rows are 5, 7 and 9, and their
        // second rows are 6, 8 and 10.
        const auto row = static_cast<std::int32_t>(first + 2 * company);
        if (row > fetch.RowCount) break;
        const std::string code = marketdata::TrimCodeText(PageText().At(row, col));
        // An empty code cell ends the table rather than being skipped.
        if (code.empty()) break;
        if (!AcceptListedCode(kChinaKind, code, code, fetch.Url) ||
            !AcceptListedMarket(code, CellText(row, col + 1), fetch.Url)) {
            // A rejected row still uses up one of the twenty places.
            continue;
        }
        marketdata::ListRec rec;
        BuildCnListRec(row, col, industry, rec);
        AddCompanyLine(lines, rec);
    }
    // An industry with no accepted company writes nothing but still counts as Finished.
    if (!lines.empty()) common::AppendLineToFile(run.CompanyPath(), lines);
    return IndustryEnd::Finished;
}

}  // namespace

// The process number and the text argument are ignored. Everything comes from kChinaKind and the
// task's records.
bool ALSCN30M(long, const std::string&, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    return ListCollectorRun(kChinaKind, env, msg, task).Run();
}

bool FindCnTableStart(const std::string& label, std::int32_t& row, std::int32_t& col, const FetchRec& fetch) {
    if (!FindLabelCell(label, fetch, row, col)) return false;
    ++row;  // the first data row is the one below the header
    return true;
}

// Column col + 1 of the code row is the market cell. Columns col + 2 and col + 3 are read from
// both rows: the lower row's col + 2 goes to ListText[1], and the lower row's col + 3 goes to
// ListText[4].
void BuildCnListRec(std::int32_t row, std::int32_t col, const marketdata::IndustryRec& industry,
                    marketdata::ListRec& rec) {
    StartCompanyRec(industry, rec);
    // The code is trimmed the same way CollectIndustry trims it before checking, so the key
    // matches the code that was accepted.
    rec.Key.CorpCode = marketdata::TrimCodeText(PageText().At(row, col));
    rec.ListText[14] = CellText(row, col + 1);
    rec.ListText[1] = CellText(row + 1, col + 2);
    rec.ListText[2] = CellText(row, col + 2);
    rec.ListText[3] = CellText(row, col + 3);
    rec.ListText[4] = CellText(row + 1, col + 3);
}

// This is the same static kind that the child run uses.
const ListCollectorKind& ChinaListCollector() { return kChinaKind; }

}  // namespace collect
