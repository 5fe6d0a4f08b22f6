// Reading the research provider's report pages: finding the report, the
// labelled texts and tables, the rating change and the dates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/company_pages/research_report_dates.h"
#include "collect/company_pages/research_report_page.h"
#include "collect/web/html_items.h"
#include "collect/web/html_tag_table.h"
#include "collect/web/page_layout.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/companies/multex_record.h"
#include "tests/collect/laid_out_page.h"
#include "tests/support/research_pages.h"

namespace {

using Page = collect_test::LaidOutPage;
// Lays out raw HTML into a page whose text grid the parsing functions read.
constexpr auto Layout = collect_test::LayOutPage;

// A page of one table, its rows given cell by cell.
Page TablePage(const std::vector<std::vector<std::string>>& rows) {
    // Grid rows and columns count from 1, so {{"a"}, {"x", "b"}} puts "b" at row 2, column 2.
    std::string html = "<html><body><table>";
    for (const auto& row : rows) {
        html += "<tr>";
        for (const std::string& cell : row) html += "<td>" + cell + "</td>";
        html += "</tr>";
    }
    return Layout(html + "</table></body></html>");
}

marketdata::CdmRec Stock(const std::string& code) {
    marketdata::CdmRec stock;
    // Only the key fields the parser copies into the record are set, on top of InitCdmRec's
    // defaults.
    marketdata::InitCdmRec(stock, 1);
    stock.Key.Market = "JPN";
    stock.Key.Category = "1000";
    stock.Key.CorpCode = code;
    return stock;
}

std::string Line(const marketdata::MultexRec& rec) {
    std::string line;
    marketdata::MultexRecToLine(rec, line);
    return line;
}

// Stock 1301 is the default; the parsed record takes its key from the stock passed in.
marketdata::MultexRec Parse(const Page& page, const marketdata::CdmRec& stock = Stock("1301")) {
    marketdata::MultexRec rec;
    collect::ParseResearchReportPage(stock, page.text, rec);
    return rec;
}

// Pages of the site: the industry under either label, the analyst "（-）",
// both directions of a rating change, and the history, valuation and
// performance tables with their "-" cells.
TEST(ResearchReportPage, ReadsTheGeneratedPages) {
    for (const std::string code : {"1301", "7203", "6758"}) {
        SCOPED_TRACE(code);
        const std::string name = "銘柄" + code;
        const Page page = Layout(testsupport::ResearchReportPage(code, name));
        std::int32_t row = 0;
        std::int32_t col = 0;
        // On success the function returns a positive value and sets row and col to the cell of the
        // report heading.
        EXPECT_GT(collect::CheckReportPage(page.text, row, col), 0);
        EXPECT_EQ(page.text.At(row, col), "今週のリサーチ情報");
        const marketdata::CdmRec stock = Stock(code);
        marketdata::MultexRec expected = testsupport::ExpectedResearchRecord(code, name);
        // The generated expectation has its own key; the stock's key replaces it because the
        // parser copies the key from the stock.
        expected.Key = stock.Key;
        EXPECT_EQ(Line(Parse(page, stock)), Line(expected));
    }
}

TEST(ResearchReportPage, FindsTheReportOnlyWhereThePageHasOne) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        std::int32_t row;
    };
    // The expected return value is the heading's row, or 0 when the page has no report; the
    // foreign-section notice wins even when the heading follows it.
    const std::vector<Case> cases = {
        {"report", {{"銘柄"}, {"x", "今週のリサーチ情報"}}, 2},
        {"no report", {{"銘柄"}, {"関連情報"}}, 0},
        {"foreign section", {{"外国部の銘柄についてはレポートはありません。"}, {"今週のリサーチ情報"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Page page = TablePage(c.rows);
        // Starting at -1 shows that row and col are written even when nothing is found: 0 on
        // failure, the heading's cell otherwise.
        std::int32_t row = -1;
        std::int32_t col = -1;
        EXPECT_EQ(collect::CheckReportPage(page.text, row, col), c.row);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, c.row == 0 ? 0 : 2);
    }
    const Page foreign = Layout(testsupport::NoResearchReportPage());
    std::int32_t row = 0;
    std::int32_t col = 0;
    EXPECT_EQ(collect::CheckReportPage(foreign.text, row, col), 0);
}

TEST(ResearchReportPage, FindsCellsFromAGivenRow) {
    // The grid is row 1 ("", 年月日), row 2 (PER割安度), row 3 (x, y, 年月); the search matches cells that
    // contain the text, so 年月日 at row 1, column 2 is found first.
    const Page page = TablePage({{"", "年月日"}, {"PER割安度"}, {"x", "y", "年月"}});
    std::int32_t row = 0;
    std::int32_t col = 0;
    EXPECT_EQ(collect::FindCellContaining(page.text, "年月", row, col), 1);
    EXPECT_EQ(col, 2);
    // Starting from row 2 skips row 1 and finds row 3, column 3; starting from row 4, past the
    // last row, gives 0 with col reset to 0.
    EXPECT_EQ(collect::FindCellContainingFrom(page.text, 2, "年月", row, col), 3);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(collect::FindCellContainingFrom(page.text, 4, "年月", row, col), 0);
    EXPECT_EQ(col, 0);
}

// A page with none of the labels, and one whose tables end at their headers:
// empty texts and no read past the end of the page.
TEST(ResearchReportPage, APageWithoutLabelsOrRowsLeavesTheFieldsEmpty) {
    marketdata::MultexRec empty;
    empty.Key = Stock("1301").Key;
    // An empty date field reads as "1900/01/01", the same value NormaliseReportDate gives for "".
    empty.Text[4] = "1900/01/01";
    EXPECT_EQ(Line(Parse(TablePage({{"今週のリサーチ情報"}}))), Line(empty));

    const marketdata::MultexRec cut =
        Parse(TablePage({{"銘柄【1301】"}, {"関連情報"}, {"銘柄レポート更新履歴"}, {"年月日", "内容"}}));
    // The stock name is the text before 【, here "銘柄".
    EXPECT_EQ(cut.Text[1], "銘柄");
    for (std::size_t k = 1; k <= 5; ++k) {
        // The history table ends at its header, so all five entries keep the empty date and an
        // empty text.
        EXPECT_EQ(cut.A1[k], "1900/01/01");
        EXPECT_EQ(cut.A2[k], "");
    }
    EXPECT_EQ(cut.B1[1], "");
    EXPECT_EQ(cut.C1[1], "");
}

TEST(ResearchReportPage, TheFirstIndustryLabelWins) {
    const marketdata::MultexRec rec =
        Parse(TablePage({{"マルテックス業種「銀行」"}, {"ロイター業種「証券」"}, {"今週のリサーチ情報"}}));
    EXPECT_EQ(rec.Text[3], "銀行");
}

TEST(ResearchReportPage, ReadsTheRatingChange) {
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::string> expected;  // texts 11-14
    };
    // Texts 11 to 14 are the date, direction, new rating and old rating of the first change found
    // in entry order; in the second case the first entry's ↓ change wins, with its spaces dropped.
    const std::vector<Case> cases = {
        {{"業績予想を更新", "マルテックス・レーティング変更（旧=3 ↑ 新=2）"}, {"2008/01/02", "↑", "2", "3"}},
        {{"マルテックス・レーティング変更（旧= 1↓新=　4）", "マルテックス・レーティング変更（旧=3↑新=2）"},
         {"2008/01/01", "↓", "4", "1"}},
        {{"ﾏﾙﾃｯｸｽ・ﾚｰﾃｨﾝｸﾞ新規（新=2）"}, {"2008/01/01", "？", "2", ""}},
        {{"業績予想を更新", "レーティング変更（旧=3↑新=2）"}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.back());
        marketdata::MultexRec rec;
        for (std::size_t k = 1; k <= c.texts.size(); ++k) {
            // Entry k is dated 2008/01/0k, so the expected date shows which entry was taken.
            rec.A1[k] = "2008/01/0" + std::to_string(k);
            rec.A2[k] = c.texts[k - 1];
        }
        collect::ParseRatingChange(rec);
        EXPECT_EQ((std::vector<std::string>{rec.Text[11], rec.Text[12], rec.Text[13], rec.Text[14]}), c.expected);
    }
}

// With 2026 as the current year, a four-digit year after it goes back a century, and a two-digit
// year goes to 20xx when at or below 26, else to 19xx; full-width digits are read too, and
// anything that is not a valid date gives "1900/01/01".
TEST(ResearchReportDates, NormalisesReportDates) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "1900/01/01"},
        {" - ", "1900/01/01"},
        {"2008/03/14", "2008/03/14"},
        {"2008年3月4日現在", "2008/03/04"},
        {"２００７／１２／３１", "2007/12/31"},
        {"2026/01/31", "2026/01/31"},  // the current year
        {"2027/01/02", "1927/01/02"},  // later than the current year
        {"2099/11/30", "1999/11/30"},
        {"08/03/14", "2008/03/14"},  // a short year is compared on its digits
        {"98/03/14", "1998/03/14"},
        {"26/03/14", "2026/03/14"},
        {"999/1/1", "1900/01/01"},  // a year of three digits, or one, names no century
        {"8/03/14", "1900/01/01"},
        {"2008/03", "1900/01/01"},  // fewer than three runs of digits
        {"更新なし", "1900/01/01"},
        {"2008/02/30", "1900/01/01"},  // no such day
    };
    for (const Case& c : cases) {
        // The current year is passed in, so the cases do not depend on the clock.
        EXPECT_EQ(collect::NormaliseReportDate(c.text, 2026), c.expected) << c.text;
    }
}

// Year and month become YYYYMM, a missing month gives 00, and "-", an empty text, a bad month or
// more than six digits give the default "000000".
TEST(ResearchReportDates, NormalisesYearMonths) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"-", "000000"},
        {" - ", "000000"},
        {"2008年3月", "200803"},
        {"2009年3月期", "200903"},
        {"２００８年１２月", "200812"},
        {"2008年", "200800"},
        {"20081年3月", "000000"},  // beyond the six digits
        {"2008年13月", "000000"},
        {"2008", "000000"},
        {"", "000000"},
        {"年3月", "000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collect::NormaliseYearMonth(c.text, "-", "000000"), c.expected) << c.text;
    }
}

}  // namespace
