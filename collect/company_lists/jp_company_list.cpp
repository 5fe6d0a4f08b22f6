#include "collect/company_lists/jp_company_list.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <string_view>

#include "collect/company_lists/list_collector_run.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/markets/markets.h"
#include "common/settings/settings.h"
#include "common/tasks/waits.h"
#include "marketdata/records/company_code.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"

namespace collect {

namespace {

constexpr const char* kOwnId = "ALSJP30M";
constexpr long kPageSize = 20;

bool Holds(std::string_view text, std::string_view part) {
    return !part.empty() && text.find(part) != std::string_view::npos;
}

// The row after a company that closes the page's list: the paging links,
// the notes below the table, or the portal's brand in its footer.
// The brand is a setting; an empty one matches nothing.
bool EndsList(std::string_view text, const std::string& brand) {
    static constexpr std::string_view kMarks[] = {"次へ", "前へ", "この情報は"};
    const auto holds = [&](std::string_view mark) { return Holds(text, mark); };
    return std::any_of(std::begin(kMarks), std::end(kMarks), holds) || Holds(text, brand);
}

long ExpectedCount(const marketdata::IndustryRec& industry) {
    const std::string text = platform::TrimBlanks(industry.Fixed6);
    const bool digits =
        !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    return digits ? std::stol(text) : 0;
}

long PageCount(const marketdata::IndustryRec& industry) {
    return (ExpectedCount(industry) + kPageSize - 1) / kPageSize;
}

long TotalPages(std::span<const marketdata::IndustryRec> industries) {
    long pages = 1;
    for (const marketdata::IndustryRec& industry : industries) pages += PageCount(industry);
    return pages;
}

IndustryEnd CollectIndustry(ListCollectorRun& run, marketdata::IndustryRec& industry);

constexpr ListCollectorKind kJapanKind{.id = kOwnId,
                                       .home = common::kJapan,
                                       .industryNamePart = "",
                                       .market = common::kJapan.code,
                                       .category = "0050",
                                       .recordsFinished = true,
                                       .pagesUntilNotFound = true,
                                       .codeForm = marketdata::IsJapaneseStockCode,
                                       .denominator = TotalPages,
                                       .collectIndustry = CollectIndustry};

// Where a page's list starts: the row after the header whose first cell
// holds `label`; 0 on the portal's page for a page it does not have (past an
// industry's last: "入力されたページは見つかりません", "お探しのページは見つかり
// ません"); nothing when the page is neither, as a busy or error page is.
std::optional<long> ListStart(const std::string& label, const FetchRec& fetch) {
    for (long row = 1; row <= fetch.RowCount; ++row) {
        const std::string first = CellText(row, 1);
        if (Holds(first, "ページは見つかりません") || Holds(first, "企業情報ページが見つかりません")) return 0;
        // A header in the last row is still a list, one without companies:
        // the industry pages on.
        if (Holds(first, label)) return row + 1;
    }
    return std::nullopt;
}

// The list's start as every market's list page is judged: a page past the
// last is one with a list of none (row 0).
bool FindJpTableStart(const std::string& label, std::int32_t& row, std::int32_t& col, const FetchRec& fetch) {
    const std::optional<long> start = ListStart(label, fetch);
    row = static_cast<std::int32_t>(start.value_or(0));
    col = 1;
    return start.has_value();
}

// Pages through the industry until the portal says it has no such page, on
// the page or by its answer. A page that failed to come, or came without the
// list, ends the run as in the other markets: the industry is collected again
// at the task's next start.
IndustryEnd CollectIndustry(ListCollectorRun& run, marketdata::IndustryRec& industry) {
    const long pages = PageCount(industry);
    long taken = 0;
    FetchRec fetch;
    for (long page = 1; page <= pages; ++page) {
        run.ShowIndustryProgress(run.pageCounter, industry, page);
        if (page == 1 && run.StopRequested()) return IndustryEnd::Cancelled;
        std::int32_t start = 0;
        std::int32_t col = 0;
        const IndustryEnd end = run.ReadCompanyTable(industry, IndustryPageUrl(industry.Text[23], page),
                                                     FindJpTableStart, "コード", fetch, start, col);
        if (end != IndustryEnd::Finished) return end;
        if (start == 0) break;
        ++run.pageCounter;
        industry.Fixed4 = platform::FormatNumber(static_cast<double>(page), "0000");
        ParseJpListPage(start, industry, fetch.Url, taken, run.CompanyPath());
        run.KeepPagedIndustry(industry);
    }
    common::WriteInfoLog(common::LogSwitch(1), kOwnId, common::log_tag::kWarning, "00",
                         std::string(kOwnId) + "\t取得予定件数=\t" +
                             platform::FormatNumber(static_cast<double>(ExpectedCount(industry)), "0000") +
                             "\t　　取得件数=\t" + platform::FormatNumber(static_cast<double>(taken), "0000") +
                             "\t　　業種=" + industry.Text[17]);
    return IndustryEnd::Finished;
}

}  // namespace

bool ALSJP30M(long, const std::string&, common::EnvRec& env, common::MSGRec& msg, common::TSDRec& task) {
    return ListCollectorRun(kJapanKind, env, msg, task).Run();
}

std::string IndustryPageUrl(const std::string& prefix, long page) { return prefix + std::to_string(page) + ".html"; }

long FindJpListStart(const FetchRec& fetch) { return ListStart("コード", fetch).value_or(0); }

void ParseJpListPage(long startRow, const marketdata::IndustryRec& industry, const std::string& url, long& count,
                     const std::string& partPath) {
    const long lastRow = PageText().RowCount();
    const std::string brand = common::ReadSetting("MirControl\\HpGet\\ListBrand");
    std::string lines;
    long onPage = 0;
    for (long row = startRow; row <= lastRow; ++row) {
        // A row whose first cell is neither a number nor a securities code is
        // a sub-header; a number that is no securities code names no company.
        const std::string code = marketdata::TrimCodeText(PageText().At(row, 1));
        const bool codeCell = platform::IsNumericText(code) || marketdata::IsJapaneseStockCode(code);
        if (codeCell && AcceptListedCode(kJapanKind, code, code, url)) {
            marketdata::ListRec rec;
            BuildJpListRec(row, industry, rec);
            AddCompanyLine(lines, rec);
            ++count;
            ++onPage;
        }
        if (onPage == kPageSize || EndsList(PageText().At(row + 1, 1), brand)) break;
    }
    if (lines.empty()) return;
    common::AppendLineToFile(partPath, lines);
    common::WaitSeconds(0.2f);
}

void BuildJpListRec(long row, const marketdata::IndustryRec& industry, marketdata::ListRec& rec) {
    StartCompanyRec(industry, rec);
    rec.Key.CorpCode = marketdata::TrimCodeText(PageText().At(row, 1));
    rec.ListText[1] = CellText(row, 2);
    rec.ListText[2] = rec.ListText[1];
    rec.ListText[7] = CellText(row, 3);
    rec.ListText[29] = CellLink(row, 1);
}

const ListCollectorKind& JapanListCollector() { return kJapanKind; }

}  // namespace collect
