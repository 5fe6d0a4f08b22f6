// Reading the quote pages of the three markets, laid out through the real
// tokenizer and layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/company_pages/cn_quote_page.h"
#include "collect/company_pages/jp_quote_page.h"
#include "collect/company_pages/quote_dates.h"
#include "collect/company_pages/us_quote_page.h"
#include "collect/web/html_items.h"
#include "collect/web/html_tag_table.h"
#include "collect/web/page_layout.h"
#include "common/files/log_switch_file.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "marketdata/companies/code_master.h"
#include "platform/numbers/date.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/cp932.h"
#include "tests/collect/laid_out_page.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"
#include "tests/support/quote_pages.h"

namespace {

using Row = std::vector<std::string>;
using collect::PageCellTable;

PageCellTable Layout(const std::string& html) { return collect_test::LayOutPage(html).text; }

// Builds one table with a row per Row and a cell per string, the text pasted between tags as it
// is, then lays it out like a fetched page; {{"a","b"}} becomes <tr><td>a</td><td>b</td></tr>.
// Cell text is therefore read as markup, so it should hold only plain text.
PageCellTable Table(const std::vector<Row>& rows) {
    std::string html = "<html><body><table>";
    for (const Row& row : rows) {
        html += "<tr>";
        for (const std::string& cell : row) html += "<td>" + cell + "</td>";
        html += "</tr>";
    }
    return Layout(html + "</table></body></html>");
}

// A company record set up by InitCdmRec with 1 and its name stored at InfoText index 38 (171 -
// 133). The parsers fall back to this name when a page shows none, and the unreadable-unit log
// line quotes it.
marketdata::CdmRec Company(const std::string& name) {
    marketdata::CdmRec rec;
    marketdata::InitCdmRec(rec, 1);
    rec.InfoText[171 - 133] = name;
    return rec;
}

// Each TEST_F below constructs this ProgramFolder before its body and destroys it after;
// QuoteDates uses plain TEST and runs without one.
class QuotePages : public ::testing::Test {
protected:
    testsupport::ProgramFolder folder;
};

// When both marks are present, the start is placed at whichever comes later: col ends up 1 when
// the design mark sits in the later row, and 2 when the date mark in column 2 comes later. The
// no-match text, or neither mark, gives 0.
TEST_F(QuotePages, JapaneseStartIsTheMarkFoundLast) {
    std::int32_t row = 0, col = 0;
    EXPECT_EQ(collect::CheckJapanQuotePage(Table({{"x", "現在の日時 a b"}, {"新規デザイン作成"}, {"y"}}), row, col), 4);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(collect::CheckJapanQuotePage(Table({{"新規デザイン作成"}, {"x", "現在の日時 a b"}}), row, col), 2);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(collect::CheckJapanQuotePage(Table({{"現在の日時"}, {"一致する銘柄はありません"}}), row, col), 0);
    EXPECT_EQ(collect::CheckJapanQuotePage(Table({{"nothing"}}), row, col), 0);
}

TEST_F(QuotePages, JapaneseTradeDatesAndMarks) {
    const platform::Date today = platform::Now().date;
    // A three-row page of title, labels and values in which only the trade and fiscal cells vary;
    // the other cells hold placeholders or fixed figures, and parsing starts at row 1, column 1.
    const auto read = [](const std::string& trade, const std::string& fiscal) {
        marketdata::RpiRec rpi;
        collect::ParseJapanQuote(Company("n"), rpi,
                                 Table({{"現在の日時 15:00 トヨタ(株) 【東証1部：7203】"},
                                        {"取引値", "決算年月", "単元株数", "株価収益率", "1株株主資本"},
                                        {trade, fiscal, "---株", "---倍", "1,000.50円"}}),
                                 1, 1);
        return rpi;
    };
    // With every figure blank the defaults show: date 1900/01/01, price 0, fiscal 000000, unit 1,
    // the PER mark "-" with value 0. The name and market come from the title row's
    // "【market：code】", and "1,000.50円" loses its comma and yen sign.
    const marketdata::RpiRec none = read("--- ---", "---");
    EXPECT_EQ(none.Text[2], "トヨタ(株)");
    EXPECT_EQ(none.Text[3], "東証1部");
    EXPECT_EQ(none.Text[9], "1900/01/01");
    EXPECT_EQ(none.Text[10], "0");
    EXPECT_EQ(none.Text[70], "000000");
    EXPECT_EQ(none.Text[8], "1");
    EXPECT_EQ(none.Text[43], "-");
    EXPECT_EQ(none.Text[44], "0");
    EXPECT_EQ(none.Text[54], "-");
    EXPECT_EQ(none.Text[55], "1000.50");

    // Full-width digits are digits in every figure the lists compare as a number.
    marketdata::RpiRec wide;
    // Every figure here is written in full-width digits, commas, points and brackets; each must
    // come out in ASCII, and the market cap's unit 百万円 is kept apart from its number in Text[19].
    collect::ParseJapanQuote(Company("n"), wide,
                             Table({{"現在の日時 15:00 トヨタ(株) 【東証1部：7203】"},
                                    {"取引値", "単元株数", "発行済株式数", "株価収益率", "時価総額", "1株配当"},
                                    {"15:00 １，２３４", "１００株", "１，０００，０００株", "（連）　１５．２０倍",
                                     "１，２３４百万円", "３０．００円"}}),
                             1, 1);
    EXPECT_EQ(wide.Text[10], "1234");
    EXPECT_EQ(wide.Text[8], "100");
    EXPECT_EQ(wide.Text[32], "1000000");
    EXPECT_EQ(wide.Text[44], "15.20");
    EXPECT_EQ(wide.Text[18], "1234");
    EXPECT_EQ(wide.Text[19], "百万円");
    EXPECT_EQ(wide.Text[40], "30.00");

    // A trade given only as a time is dated today, and "2024年3月" gives 202403. A five-digit year
    // or month 13 is refused and leaves 000000.
    const marketdata::RpiRec timed = read("15:00 1,234", "2024年3月");
    EXPECT_EQ(timed.Text[9], platform::DateText(today));
    EXPECT_EQ(timed.Text[10], "1234");
    EXPECT_EQ(timed.Text[70], "202403");
    EXPECT_EQ(read("15:00 1,234", "20241年3月").Text[70], "000000");
    EXPECT_EQ(read("15:00 1,234", "2024年13月").Text[70], "000000");
    // One reading of a year and a month on every page.
    EXPECT_EQ(read("15:00 1,234", "2024年3月期").Text[70], "202403");
    EXPECT_EQ(read("15:00 1,234", "２０２４年３月").Text[70], "202403");

    // 12/31 read early in January belongs to the year before; a day not
    // after today to this year.
    const marketdata::RpiRec lastYear = read("12/31 980", "2023年12月");
    const bool december31 = today.month == 12 && today.day == 31;
    EXPECT_EQ(lastYear.Text[9], std::to_string(december31 ? today.year : today.year - 1) + "/12/31");
    // January 1 is never after today, so it always takes this year.
    EXPECT_EQ(read("1/1 980", "").Text[9], std::to_string(today.year) + "/01/01");
    // A full date followed by a time still stamps today's date, while the same date without a time
    // is kept as written.
    EXPECT_EQ(read("2024年2月9日 15:00 980", "").Text[9], platform::DateText(today));
    EXPECT_EQ(read("2024年2月9日 980", "").Text[9], "2024/02/09");
    // The 月日 form takes the year the same way, and the price 980 is still read after the date.
    const marketdata::RpiRec yearless = read("1月1日 980", "");
    EXPECT_EQ(yearless.Text[9], std::to_string(today.year) + "/01/01");
    EXPECT_EQ(yearless.Text[10], "980");
}

// A quote dated by month and day only belongs to the year of today, or to
// the year before when that day is still to come.
TEST(QuoteDates, MonthAndDayTakeTheYearOfToday) {
    // date holds the expected text, or "" when MonthDayQuoteDate returns no value, since the check
    // compares value_or("").
    struct Case {
        const char* text;
        platform::Date today;
        const char* date;  // "" for none
    };
    // Traced by hand: 1月6日 on 2025/01/05 is one day ahead, so it falls to 2024. 1月5日 is today and
    // stays in 2025. 2月29日 exists in 2024 but not in 2025, so the 2025 case gives none. A missing
    // 日 or month, month 13, or a bare number also gives none.
    const Case cases[] = {
        {"12月31日", {2025, 1, 5}, "2024/12/31"},
        {"12/31", {2025, 1, 5}, "2024/12/31"},
        {"1月5日", {2025, 1, 5}, "2025/01/05"},
        {"1月6日", {2025, 1, 5}, "2024/01/06"},
        {"12月31日", {2024, 12, 31}, "2024/12/31"},
        {"1月1日", {2024, 12, 31}, "2024/01/01"},
        {"2月29日", {2024, 3, 1}, "2024/02/29"},
        {"2月29日", {2025, 3, 1}, ""},
        {"13月1日", {2025, 1, 5}, ""},
        {"3月5", {2025, 6, 1}, ""},
        {"月5日", {2025, 6, 1}, ""},
        {"980", {2025, 6, 1}, ""},
    };
    for (const Case& c : cases) {
        // Each failure is labelled with the case's text and today, so the loop's cases can be told
        // apart.
        SCOPED_TRACE(std::string(c.text) + " " + platform::DateText(c.today));
        EXPECT_EQ(collect::MonthDayQuoteDate(c.text, c.today).value_or(""), c.date);
    }
}

// The parser starts from the row and col that CheckJapanQuotePage found. The expected prices come
// from QuoteFiguresOf with the same code as the generated page, so both sides share one source.
TEST_F(QuotePages, JapaneseGeneratedPage) {
    const PageCellTable table = Layout(testsupport::JapanQuotePage("7203", "トヨタ自動車(株)"));
    std::int32_t row = 0, col = 0;
    // ASSERT rather than EXPECT: parsing from an unfound start would only report unrelated
    // mismatches.
    ASSERT_GT(collect::CheckJapanQuotePage(table, row, col), 0);
    marketdata::RpiRec rpi;
    collect::ParseJapanQuote(Company("n"), rpi, table, row, col);
    const testsupport::QuoteFigures f = testsupport::QuoteFiguresOf("7203");
    EXPECT_EQ(rpi.Text[10], f.price);
    EXPECT_EQ(rpi.Text[14], f.previousClose);
    EXPECT_EQ(rpi.Text[15], f.volume);
    EXPECT_EQ(rpi.Text[19], "百万円");
    EXPECT_EQ(rpi.Text[8], "100");
    EXPECT_EQ(rpi.Text[44], "15.20");
    EXPECT_EQ(rpi.Text[59], "40.5");
    EXPECT_EQ(rpi.Text[68], "80.00");
    EXPECT_EQ(rpi.Text[3], "東証1部");
    EXPECT_EQ(collect::CheckJapanQuotePage(Layout(testsupport::JapanQuoteMissingPage()), row, col), 0);
}

TEST_F(QuotePages, ChineseQuoteAndFinancials) {
    std::int32_t row = 0, col = 0;
    // The quote page and then the financials page fill the same rpi, so the second parse adds to
    // the first one's fields.
    const PageCellTable quote = Layout(testsupport::ChinaQuotePage("^00700", "騰訊控股"));
    ASSERT_GT(collect::CheckChinaQuotePage(quote, row, col), 0);
    marketdata::RpiRec rpi;
    collect::ParseChinaQuote(Company("会社名"), rpi, quote, row, col);
    const testsupport::QuoteFigures f = testsupport::QuoteFiguresOf("^00700");
    EXPECT_EQ(rpi.Text[2], "騰訊控股");
    EXPECT_EQ(rpi.Text[4], "2024/03/01");
    EXPECT_EQ(rpi.Text[5], "16:08:00");
    EXPECT_EQ(rpi.Text[9], "2024/03/01");
    EXPECT_EQ(rpi.Text[6], "香港ドル");
    EXPECT_EQ(rpi.Text[7], "19.5");
    EXPECT_EQ(rpi.Text[10], f.price + ".40");
    EXPECT_EQ(rpi.Text[13], "0.50");
    // "12.5" and "M" land in Text[15] and Text[16], so the volume's unit never takes part in its
    // number.
    EXPECT_EQ(rpi.Text[15], "12.5");  // the volume's unit stands apart
    EXPECT_EQ(rpi.Text[16], "M");
    EXPECT_EQ(rpi.Text[8], "500");
    EXPECT_EQ(rpi.Text[18], "1.2");
    EXPECT_EQ(rpi.Text[19], "B");
    EXPECT_EQ(rpi.Text[44], "15.2");
    // The page's own yen rate converts the prices.
    EXPECT_EQ(rpi.Text[23], (*platform::ParseCurrency(f.price + ".40") * *platform::ParseCurrency("19.5")).ToText());

    // The start found on the financials page replaces row and col from the quote page before
    // ParseChinaFinancials reads from it.
    const PageCellTable financials = Layout(testsupport::ChinaFinancialsPage("^00700"));
    ASSERT_GT(collect::CheckChinaFinancialsPage(financials, row, col), 0);
    collect::ParseChinaFinancials(Company("騰訊控股"), rpi, financials, row, col);
    EXPECT_EQ(rpi.Text[69], "2023年12月期");
    EXPECT_EQ(rpi.Text[70], "202312");
    EXPECT_EQ(rpi.Text[73], "1000000");
    EXPECT_EQ(rpi.Text[74], "HKD");
    EXPECT_EQ(rpi.Text[48], "香港ドル");
    EXPECT_EQ(rpi.Text[50], "1000000");
    EXPECT_EQ(rpi.Text[61], "14.25");
    EXPECT_EQ(rpi.Text[40], "3.40");
    EXPECT_EQ(rpi.Text[42], "香港ドル");
    // Text[150] keeps the issued-shares line whole, starting with its label, besides the count
    // read into Text[32].
    EXPECT_EQ(rpi.Text[150].rfind("発行済み株数：", 0), 0u);
    // "<n> 百万株": shares, the page's millions read.
    EXPECT_TRUE(rpi.Text[32].ends_with("000000")) << rpi.Text[32];
    // Text[37] is the A-share count over the issued count as a percent with three decimals; the
    // next test traces it as 300000 / 1200000 × 100 = 25.000.
    EXPECT_EQ(rpi.Text[37], "60.000");

    EXPECT_EQ(collect::CheckChinaQuotePage(Layout(testsupport::ChinaQuoteMissingPage()), row, col), 0);
}

// An amount is in the unit its label states, in each form a page gives it;
// a unit that is no scale and currency leaves the amount blank, logged.
TEST_F(QuotePages, ChineseFinancialsAreScaledAsTheirLabelsSay) {
    // The environment, the task work paths and the log switches are set up before any parse, so
    // the unreadable-unit message has a run log to go to; the log is read back at the end.
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(1, 1, env);  // the run log
    common::LoadLogSwitches(env);
    struct Case {
        const char* label;
        const char* amount;
        const char* multiplier;
        const char* currency;
    };
    // The bracketed unit sets both scale and currency: 元 and 人民元 give 1 CNY, 亿 and 億 both give
    // 100000000, and 百万 alone scales with no currency. Half-width brackets and a "単位：" prefix are
    // accepted. When the unit is not a known scale and currency (兆元, 千株), the amount and
    // multiplier stay blank and Text[74] holds the unit text itself. The amount text keeps its
    // commas.
    const Case cases[] = {
        {"売上高（千元）", "609,015", "1000", "CNY"},
        {"売上高（万元）", "609,015", "10000", "CNY"},
        {"売上高（百万元）", "609,015", "1000000", "CNY"},
        {"売上高（亿元）", "609,015", "100000000", "CNY"},
        {"売上高（億元）", "609,015", "100000000", "CNY"},
        {"売上高（元）", "609,015", "1", "CNY"},
        {"売上高（人民元）", "609,015", "1", "CNY"},
        {"売上高（千香港ドル）", "609,015", "1000", "HKD"},
        {"売上高（百万ユーロ）", "609,015", "1000000", "XEU"},
        {"売上高", "609,015", "1", ""},
        {"売上高（兆元）", "", "", "兆元"},
        {"売上高（千株）", "", "", "千株"},
        {"売上高（百万）", "609,015", "1000000", ""},
        {"売上高(百万元)", "609,015", "1000000", "CNY"},
        {"売上高（単位：百万元）", "609,015", "1000000", "CNY"},
        {"売上高（百万ＨＫＤ）", "609,015", "1000000", "HKD"},
    };
    for (const Case& c : cases) {
        marketdata::RpiRec rpi;
        collect::ParseChinaFinancials(Company("登録名"), rpi, Table({{"決算年月", "2023/12/31"}, {c.label, "609,015"}}),
                                      1, 1);
        EXPECT_EQ(rpi.Text[72], c.amount) << c.label;
        EXPECT_EQ(rpi.Text[73], c.multiplier) << c.label;
        EXPECT_EQ(rpi.Text[74], c.currency) << c.label;
    }
    // The run log is stored in CP932 and decoded before searching; the message quotes the
    // registered name, the label and the raw value.
    const std::string log = platform::FromCp932(testsupport::ReadBytes(common::State().runLogPath)).text;
    EXPECT_NE(log.find("の単位が読めない為、空欄にしました。　:登録名　売上高（兆元）=<609,015>"), std::string::npos)
        << log;

    // Share counts in their own units, wide digits read; a count in no unit
    // of shares is blank, and so is its ratio.
    marketdata::RpiRec rpi;
    // "１，２００ 千株" scales to 1200000 and "300,000株" reads as 300000. "百万ドル" is no unit of shares, so
    // Text[36] is blank and Text[38] reads 0. Text[37] is 300000 / 1200000 × 100 = 25.000.
    collect::ParseChinaFinancials(Company("登録名"), rpi,
                                  Table({{"決算年月", "2023/12/31"},
                                         {"発行済み株数：１，２００ 千株"},
                                         {"流通Ａ株：300,000株"},
                                         {"流通Ｂ株：0.5 百万ドル"}}),
                                  1, 1);
    EXPECT_EQ(rpi.Text[32], "1200000");
    EXPECT_EQ(rpi.Text[35], "300000");
    EXPECT_EQ(rpi.Text[36], "");
    EXPECT_EQ(rpi.Text[37], "25.000");
    EXPECT_EQ(rpi.Text[38], "0");
}

TEST_F(QuotePages, ChineseTitleAndDividendForms) {
    marketdata::RpiRec rpi;
    // This page has neither a name after 株価速報 nor a date row, so Text[2] falls back to the
    // record's name and the date field keeps its default.
    collect::ParseChinaQuote(Company("登録名"), rpi,
                             Table({{"> 中国株・企業情報"}, {"株価速報"}, {"-"}, {"現在値", "1"}}), 1, 1);
    EXPECT_EQ(rpi.Text[2], "登録名");
    EXPECT_EQ(rpi.Text[9], "-");
    EXPECT_EQ(rpi.Text[4], "1900/01/01");

    // A fiscal period without its closing date gives its year and month.
    for (const char* period : {"2023年12月期(連結)", "２０２３年１２月期"}) {
        marketdata::RpiRec fiscal;
        collect::ParseChinaFinancials(Company("登録名"), fiscal, Table({{"決算年月", period}}), 1, 1);
        EXPECT_EQ(fiscal.Text[70], "202312") << period;
    }

    // A two-row page holding a fixed period plus one labelled value, so each call tests one label
    // and value on its own.
    const auto dividend = [](const std::string& label, const std::string& value) {
        marketdata::RpiRec r;
        collect::ParseChinaFinancials(Company("登録名"), r, Table({{"決算年月", "2023/12/31"}, {label, value}}), 1, 1);
        return r;
    };
    // One value splits into a cash amount, its currency and a stock ratio: "10株につき1株" becomes
    // "10につき1". With 無配, the currency comes from the label's bracket, and a stock-only dividend
    // leaves the cash amount at 0.
    marketdata::RpiRec r = dividend("配　当", "0.85香港ドル、10株につき1株");
    EXPECT_EQ(r.Text[70], "202312");
    EXPECT_EQ(r.Text[40], "0.85");
    EXPECT_EQ(r.Text[42], "香港ドル");
    EXPECT_EQ(r.Text[41], "10につき1");
    r = dividend("配　当（元）", "無配");
    EXPECT_EQ(r.Text[40], "0");
    EXPECT_EQ(r.Text[42], "元");
    r = dividend("配　当", "10株につき3株");
    EXPECT_EQ(r.Text[40], "0");
    EXPECT_EQ(r.Text[41], "10につき3");
}

TEST_F(QuotePages, UsQuote) {
    std::int32_t row = 0, col = 0;
    // The expected prices are the shared figures with fixed decimal tails appended, so they must
    // agree with how UsQuotePage writes the same figures.
    const PageCellTable table = Layout(testsupport::UsQuotePage("AAPL", "Apple Inc."));
    ASSERT_GT(collect::CheckUsQuotePage(table, row, col), 0);
    marketdata::RpiRec rpi;
    collect::ParseUsQuote(Company("n"), rpi, table, row, col);
    const testsupport::QuoteFigures f = testsupport::QuoteFiguresOf("AAPL");
    EXPECT_EQ(rpi.Text[2], "Apple Inc.");
    EXPECT_EQ(rpi.Text[3], "NasdaqGS");
    EXPECT_EQ(rpi.Text[9], "2024/03/01");
    EXPECT_EQ(rpi.Text[10], f.price + ".50");
    EXPECT_EQ(rpi.Text[12], f.change + ".00");
    EXPECT_EQ(rpi.Text[15], f.volume);
    EXPECT_EQ(rpi.Text[18], "1.2");
    EXPECT_EQ(rpi.Text[19], "B");
    EXPECT_EQ(rpi.Text[83], f.price + ".40");
    EXPECT_EQ(rpi.Text[86], f.price + ".60");
    EXPECT_EQ(rpi.Text[31], "1900.00");
    EXPECT_EQ(rpi.Text[40], "0.96");
    EXPECT_EQ(rpi.Text[39], "0.52");
    EXPECT_EQ(rpi.Text[32], "0");
    EXPECT_EQ(rpi.Text[14], f.previousClose + ".5");
    EXPECT_EQ(collect::CheckUsQuotePage(Layout(testsupport::UsQuoteMissingPage()), row, col), 0);
}

// A figure whose comma is no thousands comma is no number, in the pairs a
// quote splits too: its commas are not dropped to make another number of it.
TEST_F(QuotePages, CommasOfNoThousandsLeaveAFigureNoNumber) {
    // "+880,0" has a comma that is not a thousands comma, so the change is 0 while its percent is
    // still read. "17,81" is kept as its text beside the mark 連, while "1,234.5円" has a true
    // thousands comma and becomes 1234.5.
    marketdata::RpiRec jp;
    collect::ParseJapanQuote(Company("n"), jp,
                             Table({{"現在の日時 15:10 名称 【東証1部：7203】"},
                                    {"取引値", "前日比", "株価収益率", "1株利益"},
                                    {"15:00 1,234", "+880,0 （+1.5%）", "（連） 17,81倍", "（単） 1,234.5円"}}),
                             1, 1);
    EXPECT_EQ(jp.Text[12], "0");
    EXPECT_EQ(jp.Text[13], "+1.5");
    EXPECT_EQ(jp.Text[43], "連");
    EXPECT_EQ(jp.Text[44], "17,81");
    EXPECT_EQ(jp.Text[47], "1234.5");

    marketdata::RpiRec us;
    // The same rule holds in the US pair: the dividend "0,96" stays as text, while the yield
    // "1,234.5%" reads as 1234.5.
    collect::ParseUsQuote(Company("n"), us,
                          Table({{"Finance Search"},
                                 {"Name (NasdaqGS:ABC)", "Edit"},
                                 {"Last Trade:", "1,234"},
                                 {"Div & Yield:", "0,96 (1,234.5%)"}}),
                          1, 1);
    EXPECT_EQ(us.Text[40], "0,96");
    EXPECT_EQ(us.Text[39], "1234.5");
}

// The prices and the volume of a quote in full-width digits read as the
// price pages read them: as digits.
TEST_F(QuotePages, WideDigitsInThePricesAreDigits) {
    struct Case {
        const char* market;
        std::vector<Row> rows;
        // All three parsers share this signature, so one loop can run every market through its own
        // parser.
        void (*parse)(const marketdata::CdmRec&, marketdata::RpiRec&, const PageCellTable&, std::int32_t, std::int32_t);
        const char* price;
        const char* volume;
    };
    const Case cases[] = {
        {"JPN",
         {{"現在の日時 15:10 名称 【東証1部：7203】"},
          {"取引値", "出来高", "始値", "高値", "安値"},
          {"15:00 １，２３４", "１２，３００", "１，２００", "１，２５０．５", "１，１９０"}},
         collect::ParseJapanQuote,
         "1234",
         "12300"},
        {"CHN",
         {{"> 中国株・企業情報"},
          {"株価速報 名称 00700"},
          {"2024/03/01 16:08:00"},
          {"現在値", "１２３４．００"},
          {"出来高", "１２３００"},
          {"始値", "１２００", "高値", "１２５０．５", "安値", "１１９０"}},
         collect::ParseChinaQuote,
         "1234.00",
         "12300"},
        {"USA",
         {{"Finance Search"},
          {"Name (NasdaqGS:ABC)", "Edit"},
          {"Last Trade:", "１，２３４"},
          {"Open:", "１，２００"},
          {"Day's Range:", "１，１９０ - １，２５０．５"},
          {"Volume:", "１２，３００"}},
         collect::ParseUsQuote,
         "1234",
         "12300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        marketdata::RpiRec rpi;
        c.parse(Company("n"), rpi, Table(c.rows), 1, 1);
        // The open, high and low are compared as parsed Currency values, so "1200" and "1200.00"
        // count as equal; the price and volume texts must match exactly.
        EXPECT_EQ(rpi.Text[10], c.price);
        EXPECT_EQ(rpi.Text[15], c.volume);
        EXPECT_EQ(platform::ParseCurrency(rpi.Text[20]), platform::Currency(1200));
        EXPECT_EQ(platform::ParseCurrency(rpi.Text[21]), platform::ParseCurrency("1250.5"));
        EXPECT_EQ(platform::ParseCurrency(rpi.Text[22]), platform::Currency(1190));
    }
}

// A change written in full-width digits, signs and "％" reads as the same
// change: taken for none, a fall would be stored as no move.
TEST_F(QuotePages, WideChangeIsTheChange) {
    // The same change written with full-width signs and digits, with a full-width percent only,
    // and in ASCII must all give identical fields.
    const struct {
        const char* change;
        const char* amount;
        const char* percent;
    } japan[] = {
        {"－１２ （－１．５％）", "-12", "-1.5"},
        {"＋１，２３４ （＋１．５％）", "+1234", "+1.5"},
        {"-12 (-1.5％)", "-12", "-1.5"},
        {"-12 (-1.5%)", "-12", "-1.5"},
    };
    for (const auto& c : japan) {
        SCOPED_TRACE(c.change);
        marketdata::RpiRec rpi;
        collect::ParseJapanQuote(
            Company("n"), rpi,
            Table({{"現在の日時 15:10 名称 【東証1部：7203】"}, {"取引値", "前日比"}, {"15:00 1,234", c.change}}), 1,
            1);
        EXPECT_EQ(rpi.Text[12], c.amount);
        EXPECT_EQ(rpi.Text[13], c.percent);
    }

    marketdata::RpiRec china;
    // The Chinese page gives the change and the rate in one row, with labels and values
    // alternating, and both carry a full-width minus that must become "-".
    collect::ParseChinaQuote(Company("n"), china,
                             Table({{"> 中国株・企業情報"},
                                    {"株価速報 名称 00700"},
                                    {"2024/03/01 16:08:00"},
                                    {"現在値", "１２３４．００"},
                                    {"前日比", "－０．５０", "騰落率", "－１．２５％"}}),
                             1, 1);
    EXPECT_EQ(china.Text[12], "-0.50");
    EXPECT_EQ(china.Text[13], "-1.25");
}

}  // namespace
