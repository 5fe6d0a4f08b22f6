/*
 * Supplies the US collector to the shared list-collector run: its kind record binds the US market,
 * category "0050", the US ticker form and one-page-per-industry counting to CollectIndustry. For
 * each industry, CollectIndustry fetches the page and finds the first linked cell under the
 * "Companies" header. It turns each qualifying row into a record, and all accepted lines are
 * appended to the part file in one write.
 */
#include "collect/company_lists/us_company_list.h"

#include "collect/company_lists/list_collector_run.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/markets/markets.h"
#include "common/text/web_text.h"
#include "marketdata/records/company_code.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

constexpr const char* kOwnId = "AL2US30M";

// Declared ahead so that kUsaKind can point to it while CollectIndustry in turn refers to
// kUsaKind.
IndustryEnd CollectIndustry(ListCollectorRun& run, marketdata::IndustryRec& industry);

constexpr ListCollectorKind kUsaKind{.id = kOwnId,
                                     .home = common::kUsa,
                                     .industryNamePart = "",
                                     .market = common::kUsa.code,
                                     .category = "0050",
                                     .recordsFinished = true,
                                     .pagesUntilNotFound = false,
                                     .codeForm = marketdata::IsUsTicker,
                                     .denominator = IndustryCount,
                                     .collectIndustry = CollectIndustry};

IndustryEnd CollectIndustry(ListCollectorRun& run, marketdata::IndustryRec& industry) {
    FetchRec fetch;
    std::int32_t first = 0;
    std::int32_t col = 0;
    const IndustryEnd end = run.FetchCompanyTable(industry, FindUsTableStart, "Companies", fetch, first, col);
    if (end != IndustryEnd::Finished) return end;
    std::string lines;
    for (std::int32_t row = first; row <= fetch.RowCount; ++row) {
        // A row without a second cell is a section line inside the table.
        if (CellText(row, col).empty() || CellText(row, col + 1).empty() || CellLink(row, col).empty()) continue;
        marketdata::ListRec rec;
        BuildUsListRec(row, col, industry, rec);
        // A company listed without its ticker ("Foo Corp ()") has no code to
        // be known by, one listed with a text that is no ticker none either.
        if (!AcceptListedCode(kUsaKind, rec.Key.CorpCode, CellText(row, col), fetch.Url)) continue;
        AddCompanyLine(lines, rec);
    }
    // When no row was accepted nothing is written, yet the industry still ends Finished.
    if (!lines.empty()) common::AppendLineToFile(run.CompanyPath(), lines);
    return IndustryEnd::Finished;
}

}  // namespace

bool AL2US30M(long, const std::string&, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    return ListCollectorRun(kUsaKind, env, msg, task).Run();
}

bool FindUsTableStart(const std::string& label, std::int32_t& row, std::int32_t& col, const FetchRec& fetch) {
    std::int32_t header = 0;
    // The header's column becomes the table's column; rows between the header and the first cell
    // with both text and a link are passed over.
    if (!FindLabelCell(label, fetch, header, col)) return false;
    for (std::int32_t data = header + 1; data <= fetch.RowCount; ++data) {
        if (!CellText(data, col).empty() && !CellLink(data, col).empty()) {
            row = data;
            return true;
        }
    }
    return false;
}

void BuildUsListRec(std::int32_t row, std::int32_t col, const marketdata::IndustryRec& industry,
                    marketdata::ListRec& rec) {
    StartCompanyRec(industry, rec);
    const std::string cell = CellText(row, col);
    // rfind takes the last parenthesis, so a name holding parentheses keeps them: "Foo (US) Inc
    // (FOO)" gives code text "(FOO)" and name "Foo (US) Inc".
    const std::size_t open = cell.rfind('(');
    const std::string code = common::CleanField(true, open == std::string::npos ? cell : cell.substr(open), "", "", "");
    rec.Key.CorpCode = marketdata::ListedUsTicker(marketdata::TrimCodeText(code));
    // With no parenthesis, or one at the very start, the whole cleaned cell text stands as the
    // name too.
    rec.ListText[1] = open == std::string::npos || open == 0 ? code : platform::TrimBlanks(cell.substr(0, open));
    rec.ListText[4] = rec.ListText[1];
}

const ListCollectorKind& UsaListCollector() { return kUsaKind; }

}  // namespace collect
