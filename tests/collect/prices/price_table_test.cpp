// Finding the price table on a page, converting its dates and folding its
// rows into a stock's collected rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "collect/prices/price_page_fold.h"
#include "collect/prices/price_table.h"
#include "collect/web/html_items.h"
#include "collect/web/html_tag_table.h"
#include "collect/web/page_layout.h"
#include "common/files/log_switch_file.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "platform/numbers/date.h"
#include "platform/text/cp932.h"
#include "tests/collect/laid_out_page.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"
#include "tests/support/scoped_env.h"

namespace {

using Cells = std::vector<std::string>;

constexpr const char* kStock = "1000";
constexpr const char* kIndex = "0010";

const Cells kUsHeader = {"Date", "Open", "High", "Low", "Close", "Volume", "Adj Close*"};
const Cells kJpHeader = {"日付", "始値", "高値", "安値", "終値", "出来高", "調整後終値*"};

using Page = collect_test::LaidOutPage;

// A page as the data sources lay it out: a table with a title row, then the
// rows given cell by cell (a dividend note after its date stands in the
// open column, where its spanning cell starts).
Page MakePage(const std::vector<Cells>& rows, const std::string& heading = "Historical Prices") {
    std::string html = "<html><body><table><tr><td>" + heading + "</td></tr>";
    for (const Cells& row : rows) {
        html += "<tr>";
        for (const std::string& cell : row) html += "<td>" + cell + "</td>";
        html += "</tr>";
    }
    html += "</table></body></html>";
    Page page = collect_test::LayOutPage(html);
    page.fetch.Url = "http://127.0.0.1/q/hp?s=IBM";
    return page;
}

// A log's text, "" while nothing was written to it.
std::string LogText(const std::string& path) {
    if (!std::filesystem::exists(path)) return "";
    return platform::FromCp932(testsupport::ReadBytes(path)).text;
}

std::string MapText(const collect::PriceColumnMap& m) {
    return std::to_string(m.DateCol) + "," + std::to_string(m.OpenCol) + "," + std::to_string(m.HighCol) + "," +
           std::to_string(m.LowCol) + "," + std::to_string(m.CloseCol) + "," + std::to_string(m.VolumeCol) + "," +
           std::to_string(m.AdjCloseCol) + "," + std::to_string(m.SpareCol1 + m.SpareCol2 + m.SpareCol3);
}

// ---- finding the table

struct FinderCase {
    const char* name;
    const char* category;
    std::vector<Cells> rows;
    std::int32_t byLabels;  // ParsePriceTable
    std::int32_t byShape;   // FindPriceTableByShape
    const char* map;        // of the finder that found the table (labels first)
};

void PrintTo(const FinderCase& c, std::ostream* os) { *os << c.name; }

class FindTable : public ::testing::TestWithParam<FinderCase> {};

TEST_P(FindTable, GivesTheHeaderRowAndTheColumns) {
    const FinderCase& c = GetParam();
    const Page page = MakePage(c.rows);
    collect::PriceColumnMap byLabels;
    byLabels.SpareCol1 = 9;
    EXPECT_EQ(collect::ParsePriceTable(c.category, byLabels, page.fetch, page.text), c.byLabels);
    collect::PriceColumnMap byShape;
    byShape.CloseCol = 9;
    EXPECT_EQ(collect::FindPriceTableByShape(c.category, byShape, page.fetch, page.text), c.byShape);
    EXPECT_EQ(MapText(c.byLabels > 0 ? byLabels : byShape), c.map);
    if (c.byLabels <= 0) {
        EXPECT_EQ(MapText(byLabels), "0,0,0,0,0,0,0,0");
    }
    if (c.byShape <= 0) {
        EXPECT_EQ(MapText(byShape), "0,0,0,0,0,0,0,0");
    }
}

const std::vector<Cells> kUsRows = {
    {"9-Mar-05", "1,234.50", "1,240.00", "1,230.00", "1,235.25", "5,100", "1,235.25"},
    {"8-Mar-05", "1,220.00", "1,236.00", "1,219.00", "1,234.50", "4,900", "1,234.50"},
};

std::vector<Cells> With(Cells header, const std::vector<Cells>& rows) {
    std::vector<Cells> all = {std::move(header)};
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

const FinderCase kFinderCases[] = {
    // The title is row 1, so the header is row 2. The shape finder knows a
    // data row by the year it starts with, which US dates do not.
    {"UsStockHeaderOfSevenLabels", kStock, With(kUsHeader, kUsRows), 2, 0, "1,2,3,4,5,6,7,0"},
    {"IndexCountsOnlyDateAndPrices", kIndex, With(kUsHeader, kUsRows), 2, 0, "1,2,3,4,5,0,0,0"},
    {"WeeklyAverageVolume", kStock, With({"Date", "Open", "High", "Low", "Close", "Avg Vol", "Adj Close*"}, kUsRows), 2,
     0, "1,2,3,4,5,6,7,0"},
    {"JapaneseHeader", kStock, With(kJpHeader, {{"2005年3月9日", "1,000", "1,010", "990", "1,005", "12,300", "1,005"}}),
     2, 2, "1,2,3,4,5,6,7,0"},
    {"ColumnsInAnotherOrder", kIndex,
     With({"Date", "Close", "Open", "Low", "High"}, {{"9-Mar-05", "4", "1", "3", "2"}}), 2, 0, "1,3,5,4,2,0,0,0"},
    // Without its adjusted close a stock's header does not count; the shape
    // finder needs seven numbers as well.
    {"StockHeaderMissingALabel", kStock,
     With({"日付", "始値", "高値", "安値", "終値", "出来高"}, {{"2005/3/9", "1", "2", "3", "4", "5", "6"}}), 0, 2,
     "1,2,3,4,5,6,7,0"},
    // A label named twice leaves another column unnamed (here the high): no
    // header. On an index page the quantity does not count, twice or not.
    {"RepeatedLabelIsNoHeader", kStock, With({"Date", "Open", "Open", "Low", "Close", "Volume", "Adj Close*"}, kUsRows),
     0, 0, "0,0,0,0,0,0,0,0"},
    {"IndexWithARepeatedPrice", kIndex, With({"Date", "Open", "High", "Low", "Close", "Close"}, kUsRows), 0, 0,
     "0,0,0,0,0,0,0,0"},
    {"IndexWithARepeatedQuantity", kIndex, With({"Date", "Open", "High", "Low", "Close", "Volume", "Volume"}, kUsRows),
     2, 0, "1,2,3,4,5,0,0,0"},
    {"UnknownLabelsFoundByShape", kStock,
     With({"Datum", "Eröffnung", "Hoch", "Tief", "Schluss", "Umsatz", "Bereinigt"},
          {{"2005/03/09", "1,000", "n/a", "1,010", "990", "1,005", "12,300", "1,005"}}),
     0, 2, "1,2,4,5,6,7,8,0"},
    {"YearRowWithTooFewNumbersIsPassed",
     kIndex,
     {{"2005 annual report", "12", "x"}, {"Date?", "Open", "High", "Low", "Close"}, {"2005/03/09", "1", "2", "3", "4"}},
     0,
     3,
     "1,2,3,4,5,0,0,0"},
    {"NoDataTextBeforeAnyHeader",
     kStock,
     {{"Prices", "Historical quotes are unavailable for the specified date range."}, kUsHeader},
     -1,
     -1,
     "0,0,0,0,0,0,0,0"},
    {"InvalidTicker", kIndex, {{"Sorry, XX is not a valid ticker symbol."}}, -1, -1, "0,0,0,0,0,0,0,0"},
    {"JapaneseNoData", kStock, {{"7203のデータはありません"}}, -1, -1, "0,0,0,0,0,0,0,0"},
    {"NoTableAtAll", kStock, {{"Welcome"}, {"Please try again"}}, 0, 0, "0,0,0,0,0,0,0,0"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FindTable, ::testing::ValuesIn(kFinderCases),
                         [](const ::testing::TestParamInfo<FinderCase>& info) { return std::string(info.param.name); });

// ---- converting dates

// The current year, as the two-digit pivot sees it.
std::string ThisYearShort() { return std::to_string(platform::Now().date.year % 100 + 100).substr(1); }
std::string NextYearShort() { return std::to_string((platform::Now().date.year + 1) % 100 + 100).substr(1); }

class DateConversion : public ::testing::Test {
protected:
    void SetUp() override {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(41, 1, env_);
    }
    std::string ErrorLog() const { return LogText(common::State().errorLogPath); }
    testsupport::ProgramFolder folder_;
    common::EnvRec env_;
};

TEST_F(DateConversion, ReadsEachCountrysForms) {
    struct Case {
        std::string country;
        std::string text;
        std::string expected;
    };
    const int year = platform::Now().date.year;
    const std::vector<Case> cases = {
        {"USA", "9-Mar-05", "2005/03/09"},
        {"USA", "9-Mar-75", "1975/03/09"},
        {"USA", "9-Mar-20", "2020/03/09"},
        {"USA", "9-Mar-2005", "2005/03/09"},
        {"CHN", " 19-Dec-99 ", "1999/12/19"},
        // Rows are never in the future: this year's two digits are this
        // century, next year's are the last one.
        {"USA", "1-Jan-" + ThisYearShort(), std::to_string(year) + "/01/01"},
        {"USA", "1-Jan-" + NextYearShort(), std::to_string(year + 1 - 100) + "/01/01"},
        {"GBR", "Mar-9-05", "2005/03/09"},
        {"XEU", "Dec-31-21", "2021/12/31"},
        {"JPN", "2005/3/9", "2005/03/09"},
        {"JPN", "2005年3月9日", "2005/03/09"},
        {"JPN", "2005年3月9日(水)", "2005/03/09"},
        {"JPN", "2099年3月9日(水)", year < 2099 ? "1999/03/09" : "2099/03/09"},
        // Full-width digits are digits.
        {"JPN", "２００５/３/９", "2005/03/09"},
        {"JPN", "２００５年３月９日（水）", "2005/03/09"},
        {"USA", "９-Mar-０５", "2005/03/09"},
        // Monthly labels are the month's first day.
        {"USA", "Mar 05", "2005/03/01"},
        {"USA", "Mar 1999", "1999/03/01"},
        {"CHN", "Dec 21", "2021/12/01"},
        {"JPN", "2005年3月", "2005/03/01"},
        {"JPN", "２００５年３月", "2005/03/01"},
        {"JPN", "Mar 05", "2005/03/01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collect::AHPJP441(c.country, c.text), c.expected) << c.country << " " << c.text;
    }
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(DateConversion, LogsWhatItCannotRead) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"USA", "2005/03/09"},
        {"USA", "9-Mar"},
        {"USA", "9-Mrz-05"},
        {"CHN", "31-Feb-05"},
        {"GBR", "9-Mar-05"},
        {"USA", "9-Mar-005"},
        {"JPN", "Dividend"},
        {"JPN", "2005/13/1"},
        {"USA", "Mar 9, 2005"},
        // An ISO-2022-JP date read as ASCII: three digit runs, but no date.
        {"JPN", "2026\x1B$BG/\x1B(B6\x1B$B7n\x1B(B1\x1B$BF|\x1B(B"},
    };
    for (const auto& [country, text] : cases) {
        EXPECT_EQ(collect::AHPJP441(country, text), "") << country << " " << text;
        EXPECT_NE(ErrorLog().find("AHPJP441,E0:ErrApl ,00,株価時系列の日付変換不能　日付=<" + text + ">\r\n"),
                  std::string::npos)
            << text;
    }
}

// ---- folding a page in

class FoldPage : public ::testing::Test {
protected:
    void SetUp() override {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(41, 1, env_);
        // The default switches (no switch file), and the information lines.
        common::LoadLogSwitches(env_);
        common::State().logSwitch[15] = true;
        company_.Key.CorpCode = "IBM                 ";
        company_.InfoText[38] = "International Business Machines";
        request_.Country = "USA";
        request_.Category = kStock;
        request_.Candle = "D";
        request_.ToDate = {2005, 3, 31};
        request_.PositionDate = request_.ToDate;
    }

    // Finds the table by its labels and folds the page in.
    collect::PageFold FoldEnd(const std::vector<Cells>& rows, const std::string& heading = "Historical Prices") {
        page_ = MakePage(rows, heading);
        const std::int32_t header = collect::ParsePriceTable(request_.Category, map_, page_.fetch, page_.text);
        EXPECT_GT(header, 0);
        request_.RowIndex = header + 1;
        return collect::AHPJP44M(company_, request_, map_, collected_, page_.fetch, page_.text);
    }
    // Whether the whole page was folded in.
    bool Fold(const std::vector<Cells>& rows) { return FoldEnd(rows) == collect::PageFold::Whole; }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const marketdata::PriceRec& row : collected_) {
            std::string line = row.Text[0];
            for (std::size_t col = 1; col < 7; ++col) line += "|" + row.Text[col];
            lines.push_back(line);
        }
        return lines;
    }

    std::string RunLog() const { return LogText(common::State().runLogPath); }

    testsupport::ProgramFolder folder_;
    common::EnvRec env_;
    marketdata::CdmRec company_;
    collect::PriceRequest request_;
    collect::PriceColumnMap map_;
    std::vector<marketdata::PriceRec> collected_;
    Page page_;
};

TEST_F(FoldPage, AppendsTheRowsWithTheirValues) {
    collected_.resize(2);
    collected_[0].Text[0] = "2005/03/11";
    collected_[1].Text[0] = "2005/03/10";
    request_.TotalRows = 2;
    EXPECT_TRUE(Fold(With(kUsHeader, {
                                         kUsRows[0],
                                         {"", "page footer"},
                                         {"8-Mar-05", "$0.18 Cash Dividend"},
                                         kUsRows[1],
                                         {"7-Mar-05", "2", "4", "1", "3", "5", "N/A"},
                                     })));
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "2005/03/11||||||",
                           "2005/03/10||||||",
                           "2005/03/09|1234.50|1240.00|1230.00|1235.25|5100|1235.25",
                           "2005/03/08|$0.18 Cash Dividend|||||",
                           "2005/03/08|1220.00|1236.00|1219.00|1234.50|4900|1234.50",
                           "2005/03/07|2|4|1|3|5|N/A",
                       }));
    EXPECT_EQ(request_.TotalRows, 6);
    EXPECT_EQ(request_.PageRows, 4);
    EXPECT_EQ(request_.PositionDate, (platform::Date{2005, 3, 7}));
    EXPECT_EQ(RunLog(), "") << "a dividend row may share its date";
}

TEST_F(FoldPage, IndexRowsCarryNoQuantity) {
    request_.Category = kIndex;
    EXPECT_TRUE(Fold(With(kUsHeader, {kUsRows[0]})));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2005/03/09|1234.50|1240.00|1230.00|1235.25|0|0"}));
}

TEST_F(FoldPage, NoDateRowEndsThePage) {
    EXPECT_EQ(FoldEnd(With(kUsHeader, {kUsRows[0], {"31-Dec-69", "0", "0", "0", "0", "0", "0"}, kUsRows[1]})),
              collect::PageFold::EndedEarly);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(request_.TotalRows, 1);
    EXPECT_EQ(request_.PageRows, 1);
    EXPECT_EQ(request_.PositionDate, (platform::Date{2005, 3, 9}));
    const std::string log = RunLog();
    EXPECT_NE(log.find("AHPJP44M,90:Worning,05,株価時系列データの日付が不正です。　　IBM : International Business "
                       "Machines　日付=<31-Dec-69>\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("AHPJP44M,90:Worning,06,http://127.0.0.1/q/hp?s=IBM\r\n"), std::string::npos);
}

// A price row after the run's day, the clock's day in the local zone, or
// after the last date asked for is skipped with a warning; it still fills
// the page. A note of a split to come stays.
TEST_F(FoldPage, RowsAfterTheRunsDayOrTheToDateAreSkipped) {
    std::optional<testsupport::ScopedEnv> zone(std::in_place, "TZ", "UTC0");
    const platform::Date today = platform::Now().date;
    const auto day = [&](long days) { return platform::DateText(platform::AddDays(today, days)); };
    const auto row = [&](long days) { return Cells{day(days), "100", "110", "90", "105", "5000", "105"}; };
    const struct {
        const char* zone;  // the run's day: today in UTC, or a day later
        long toDays;       // the To date, from today
        std::vector<std::string> kept;
    } cases[] = {
        {"UTC0", 30, {day(10), day(0), "2005/03/09"}},
        {"XXX-24", 30, {day(10), day(1), day(0), "2005/03/09"}},
        {"XXX-24", -1, {day(10), "2005/03/09"}},
    };
    request_.Country = "JPN";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.toDays));
        zone.emplace("TZ", c.zone);
        collected_.clear();
        request_.TotalRows = 0;
        request_.ToDate = platform::AddDays(today, c.toDays);
        std::filesystem::remove(common::State().runLogPath);

        EXPECT_TRUE(Fold(With(
            kJpHeader, {{day(10), "分割: 1株 -> 2株"}, row(1), row(0), {"2005/3/9", "2", "4", "1", "3", "5", "6"}})));

        std::vector<std::string> dates;
        for (const marketdata::PriceRec& collected : collected_) dates.push_back(collected.Text[0]);
        EXPECT_EQ(dates, c.kept);
        EXPECT_EQ(request_.PageRows, 4);
        const std::string log = RunLog();
        for (const long skipped : {1L, 0L}) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), day(skipped)) != c.kept.end();
            EXPECT_EQ(log.find("AHPJP44M,90:Worning,07,株価時系列データの日付が収集期間外です（除外）。　　IBM : "
                               "International Business Machines　日付=<" +
                               day(skipped) + ">\r\n") == std::string::npos,
                      kept)
                << log;
        }
    }
}

// A row of prices whose date does not read leaves a day out that no later
// run asks for: the page is not whole, and the warning names the rows by
// their place in the table. A note in the date column above no prices is no
// row, nor is the header repeated among the rows, as a row without a date is
// not.
TEST_F(FoldPage, UnreadableDates) {
    const Cells note = {"* Close price adjusted for dividends and splits."};
    EXPECT_EQ(FoldEnd(With(kUsHeader, {kUsRows[0], {"Mar-2005", "2", "4", "1", "3", "5", "6"}, kUsRows[1], note})),
              collect::PageFold::NotWhole);
    EXPECT_EQ(request_.TotalRows, 2);
    EXPECT_EQ(request_.PageRows, 3);
    const std::string errors = LogText(common::State().errorLogPath);
    EXPECT_NE(errors.find("AHPJP441,E0:ErrApl ,00,株価時系列の日付変換不能　日付=<Mar-2005>"), std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("Close price adjusted"), std::string::npos) << errors;
    std::string log = RunLog();
    EXPECT_NE(log.find("AHPJP44M,90:Worning,09,株価時系列データの日付が読めません。　　IBM : International Business "
                       "Machines　件数=1　行=<2>\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("AHPJP44M,90:Worning,10,http://127.0.0.1/q/hp?s=IBM\r\n"), std::string::npos);

    std::filesystem::remove(common::State().runLogPath);
    request_.Country = "JPN";
    EXPECT_EQ(FoldEnd(With(kJpHeader, {{"2005ﾇｯ3ｷ?7ﾆ?", "2", "4", "1", "3", "5", "6"},
                                       {"2005ﾇｯ3ｷ?4ﾆ?", "2", "4", "1", "3", "5", "6"}})),
              collect::PageFold::NotWhole);
    log = RunLog();
    EXPECT_NE(
        log.find("株価時系列データの日付が読めません。　　IBM : International Business Machines　件数=2　行=<1,2>"),
        std::string::npos)
        << log;

    std::filesystem::remove(common::State().runLogPath);
    request_.Country = "USA";
    collected_.clear();
    EXPECT_TRUE(Fold(With(kUsHeader, {kUsRows[0], kUsRows[1], note})));
    EXPECT_EQ(RunLog(), "");

    // A long table repeating its header among its rows.
    collected_.clear();
    request_.Country = "JPN";
    EXPECT_TRUE(Fold(
        With(kJpHeader,
             {{"2005/3/9", "2", "4", "1", "3", "5", "6"}, kJpHeader, {"2005/3/8", "2", "4", "1", "3", "5", "6"}})));
    EXPECT_EQ(collected_.size(), 2u);
    EXPECT_EQ(request_.PageRows, 2);
    EXPECT_EQ(RunLog(), "");
}

// A page is checked against the candle asked where it states one: in words
// in its heading, in its labels, in the spacing of its rows. True pages in
// unusual forms pass: holidays shift a week's row to its Tuesday or a
// month's to its first trading day, a long holiday leaves a week without a
// day, a page of one or two rows says nothing of its spacing.
TEST_F(FoldPage, PageOfAnotherCandleIsNotWhole) {
    const auto row = [](const std::string& date) { return Cells{date, "2", "4", "1", "3", "5", "6"}; };
    const Cells kAvgVolHeader = {"Date", "Open", "High", "Low", "Close", "Avg Vol", "Adj Close*"};
    const Cells kWeeklyJpHeader = {"週間", "始値", "高値", "安値", "終値", "出来高", "調整後終値*"};
    const std::vector<Cells> days = {row("2026/12/4"), row("2026/12/3"), row("2026/12/2"), row("2026/12/1")};
    const std::vector<Cells> mondays = {row("2026/12/7"), row("2026/11/30"), row("2026/11/23"), row("2026/11/16")};
    const struct {
        const char* name;
        const char* candle;
        const char* country;
        Cells header;
        std::vector<Cells> rows;
        const char* heading;
        const char* why;  // "" for a page that must pass
        const char* stockName = "International Business Machines";
    } cases[] = {
        // Lies.
        {"weekly rows for days", "D", "JPN", kJpHeader, mondays, "", "週1行以下の間隔"},
        {"monthly rows for days", "D", "JPN", kJpHeader, {row("2026年12月"), row("2026年11月")}, "", "月単位の日付"},
        {"monthly rows dated for days",
         "D",
         "USA",
         kUsHeader,
         {row("1-Dec-26"), row("2-Nov-26"), row("1-Oct-26"), row("8-Sep-26")},
         "",
         "月1行以下の間隔"},
        {"monthly rows dated by their last trading day for days",
         "D",
         "JPN",
         kJpHeader,
         {row("2026/12/30"), row("2026/11/30"), row("2026/10/30"), row("2026/9/30")},
         "",
         "月1行以下の間隔"},
        {"monthly rows for weeks", "W", "JPN", kJpHeader, {row("2026年12月")}, "", "月単位の日付"},
        {"daily rows for weeks", "W", "JPN", kJpHeader, {row("2026/12/4"), row("2026/12/3")}, "", "同じ週に2行"},
        {"daily rows for months", "M", "JPN", kJpHeader, {row("2026/12/4"), row("2026/12/3")}, "", "同じ月に2行"},
        {"weekly rows for months", "M", "USA", kUsHeader, {row("7-Dec-26"), row("1-Dec-26")}, "", "同じ月に2行"},
        {"weekly labels for days", "D", "USA", kAvgVolHeader, {row("4-Dec-26")}, "", "項目名が<Avg Vol>"},
        {"weekly date label for days", "D", "JPN", kWeeklyJpHeader, {row("2026/12/4")}, "", "項目名が<週間>"},
        {"weekly date label for months", "M", "JPN", kWeeklyJpHeader, {row("2026/12/4")}, "", "項目名が<週間>"},
        {"weekly heading for days", "D", "JPN", kJpHeader, days, "1301 株価時系列（週足）", "見出しが週足"},
        {"daily heading for months", "M", "USA", kUsHeader, {row("1-Dec-26")}, "Daily Prices", "見出しが日足"},
        // True pages.
        {"days", "D", "JPN", kJpHeader, days, "1301 株価時系列（日足）", ""},
        {"a seldom-traded stock's days, one a week",
         "D",
         "JPN",
         kJpHeader,
         {row("2026/12/9"), row("2026/12/1"), row("2026/11/27"), row("2026/11/16"), row("2026/11/5")},
         "",
         ""},
        {"a seldom-traded stock's days, one a month",
         "D",
         "JPN",
         kJpHeader,
         {row("2026/12/15"), row("2026/11/18"), row("2026/10/14"), row("2026/9/16")},
         "",
         ""},
        {"a choice of candles", "D", "USA", kUsHeader, {row("4-Dec-26")}, "Daily | Weekly | Monthly", ""},
        {"three weeks of days over a holiday",
         "D",
         "CHN",
         kUsHeader,
         {row("9-Oct-26"), row("8-Oct-26"), row("30-Sep-26"), row("22-Sep-26")},
         "",
         ""},
        {"a short daily page over a long holiday",
         "D",
         "JPN",
         kJpHeader,
         {row("2027/1/4"), row("2026/12/30"), row("2026/12/18")},
         "",
         ""},
        {"one row", "D", "JPN", kJpHeader, {row("2026/11/30")}, "", ""},
        {"weeks", "W", "JPN", kJpHeader, mondays, "週足", ""},
        {"a week from its Tuesday",
         "W",
         "USA",
         kAvgVolHeader,
         {row("7-Dec-26"), row("1-Dec-26"), row("23-Nov-26"), row("16-Nov-26")},
         "",
         ""},
        {"a week of one day after New Year",
         "W",
         "JPN",
         kWeeklyJpHeader,
         {row("2027年1月11日"), row("2027年1月7日"), row("2026年12月28日")},
         "",
         ""},
        {"months from their first trading day",
         "M",
         "USA",
         kUsHeader,
         {row("1-Dec-26"), row("2-Nov-26"), row("1-Oct-26")},
         "Monthly",
         ""},
        {"months by their labels", "M", "JPN", kJpHeader, {row("2026年12月"), row("2026年11月")}, "", ""},
        {"months from their last trading day",
         "M",
         "JPN",
         kJpHeader,
         {row("2026/12/30"), row("2026/11/30"), row("2026/10/30"), row("2026/9/30")},
         "",
         ""},
        {"a seldom-traded stock's days, one a month, late and early",
         "D",
         "JPN",
         kJpHeader,
         {row("2026/12/28"), row("2026/11/30"), row("2026/10/14"), row("2026/9/29")},
         "",
         ""},
        {"monthly average volume", "M", "USA", kAvgVolHeader, {row("1-Dec-26"), row("2-Nov-26")}, "", ""},
        // A candle's word in the stock's name names no candle; another one does.
        {"weeks of a fund named for days",
         "W",
         "USA",
         kAvgVolHeader,
         {row("7-Dec-26"), row("30-Nov-26"), row("23-Nov-26"), row("16-Nov-26")},
         "Direxion Daily S&P 500 Bull 3X Shares (SPXL)",
         "",
         "DIREXION DAILY S&P 500 BULL 3X SHARES"},
        {"days of a fund named for months",
         "D",
         "USA",
         kUsHeader,
         {row("4-Dec-26"), row("3-Dec-26")},
         "Monthly Income Fund (MIF) Historical Prices",
         "",
         "Monthly Income Fund"},
        {"a weekly heading of a fund named for days",
         "D",
         "USA",
         kUsHeader,
         {row("4-Dec-26"), row("3-Dec-26")},
         "Direxion Daily S&P 500 Bull 3X Shares Weekly",
         "見出しが週足",
         "Direxion Daily S&P 500 Bull 3X Shares"},
    };
    request_.ToDate = {2027, 1, 31};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(common::State().runLogPath);
        collected_.clear();
        request_.PageRows = 0;
        request_.Candle = c.candle;
        request_.Country = c.country;
        company_.InfoText[38] = c.stockName;
        const bool lie = *c.why != '\0';

        EXPECT_EQ(FoldEnd(With(c.header, c.rows), *c.heading != '\0' ? c.heading : "Historical Prices"),
                  lie ? collect::PageFold::NotWhole : collect::PageFold::Whole);

        const std::string log = RunLog();
        EXPECT_EQ(
            log.find("AHPJP44M,90:Worning,11,株価時系列データのページが" +
                     std::string(c.candle == std::string("D")   ? "日足"
                                 : c.candle == std::string("W") ? "週足"
                                                                : "月足") +
                     "ではありません。　　IBM : " + c.stockName + "　理由=" + c.why + "\r\n") != std::string::npos,
            lie)
            << log;
        EXPECT_EQ(log.find("AHPJP44M,90:Worning,12,http://127.0.0.1/q/hp?s=IBM\r\n") != std::string::npos, lie);
    }
}

// A price row whose prices cannot be true never enters the series: each is
// logged with the stock, its date and the page, and still counts as a row of
// the page, which is then not taken for the last. Full-width digits are
// digits; a dividend note has no prices to check.
TEST_F(FoldPage, RowWhosePricesCannotBeTrueIsSkipped) {
    const std::vector<Cells> rows = {
        kUsRows[0],
        {"7-Mar-05", "1,220.00", "", "", "", "", ""},                                // cut short
        {"4-Mar-05", "1,220.00", "1,236.00", "1,2x9.00", "1,234.50", "4,900", "1"},  // unreadable
        {"3-Mar-05", "0", "0", "0", "0", "4,900", "0"},
        {"2-Mar-05", "10", "12", "9", "-11", "4,900", "11"},
        {"1-Mar-05", "10", "9", "12", "11", "4,900", "11"},  // high below low
        {"28-Feb-05", "10", "12", "9", "NaN", "4,900", "11"},
        {"25-Feb-05", "10", "1e308", "9", "11", "4,900", "11"},
        {"24-Feb-05", "10", "12", "9", "1,000,000,000,000,000", "4,900", "11"},  // beyond the range
        {"23-Feb-05", "10", "12", "11", "10.5", "4,900", "11"},                  // open below low
        {"22-Feb-05", "１，２２０．００", "１２３６", "１２１９", "１２３４．５", "４，９００", "１２３４．５"},
        {"21-Feb-05", "$0.18 Cash Dividend"},
    };
    EXPECT_TRUE(Fold(With(kUsHeader, rows)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2005/03/09|1234.50|1240.00|1230.00|1235.25|5100|1235.25",
                                                 "2005/02/22|1220.00|1236|1219|1234.5|4900|1234.5",
                                                 "2005/02/21|$0.18 Cash Dividend|||||"}));
    EXPECT_EQ(request_.TotalRows, 3);
    EXPECT_EQ(request_.PageRows, 12);
    const std::string errors = LogText(common::State().errorLogPath);
    for (std::size_t r = 1; r <= 9; ++r) {
        EXPECT_NE(errors.find("AHPJP44M,E0:ErrApl ,00,株価時系列の価格が不正です（除外）。　IBM : International "
                              "Business Machines　日付=<" +
                              rows[r][0] + ">　http://127.0.0.1/q/hp?s=IBM\r\n"),
                  std::string::npos)
            << rows[r][0] << errors;
    }
    EXPECT_EQ(errors.find("22-Feb-05"), std::string::npos);
}

// The next page starts with the row the previous page ended on, or, when the
// site's rows moved on while the run paged, with rows further up: each is
// dropped, noted, and still fills the page.
TEST_F(FoldPage, RepeatedRowIsDroppedAndNoted) {
    EXPECT_TRUE(Fold(With(kUsHeader, {kUsRows[0]})));
    EXPECT_TRUE(Fold(With(kUsHeader, kUsRows)));
    EXPECT_EQ(request_.TotalRows, 2);
    EXPECT_EQ(request_.PageRows, 2);
    EXPECT_EQ(request_.RepeatedRows, 1);
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpDupSts"), "");
    const std::string log = RunLog();
    EXPECT_NE(log.find("AHPJP44M,20:Info   ,01,株価時系列データの重複データを補正。　　IBM : International Business "
                       "Machines\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("AHPJP44M,20:Info   ,02,http://127.0.0.1/q/hp?s=IBM\r\n"), std::string::npos);
    EXPECT_NE(log.find("AHPJP44M,20:Info   ,03,2005/03/09\t1234.50\t1240.00\t1230.00\t1235.25\t5100\t1235.25\r\n"),
              std::string::npos);
    EXPECT_EQ(log.find("90:Worning"), std::string::npos);

    const Cells older = {"7-Mar-05", "1,220.00", "1,236.00", "1,219.00", "1,234.50", "4,900", "1,234.50"};
    const Cells dividend = {"7-Mar-05", "$0.18 Cash Dividend"};
    EXPECT_TRUE(Fold(With(kUsHeader, {kUsRows[0], kUsRows[1], dividend, older})));
    EXPECT_TRUE(Fold(With(kUsHeader, {kUsRows[1], dividend, older})));
    EXPECT_EQ(Lines().size(), 4u);
    EXPECT_EQ(request_.PageRows, 3);
    EXPECT_EQ(request_.RepeatedRows, 3);
}

// Two different rows of one date: the first read, the newer page's, stays,
// with a warning and the duplicate flag, and the page goes on.
TEST_F(FoldPage, DifferingRowOfTheSameDateKeepsTheFirstRead) {
    EXPECT_TRUE(Fold(With(kUsHeader, {kUsRows[0]})));
    Cells changed = kUsRows[0];
    changed[4] = "1,236.00";
    EXPECT_TRUE(Fold(With(kUsHeader, {changed, kUsRows[1]})));
    EXPECT_EQ(request_.TotalRows, 2);
    EXPECT_EQ(request_.PageRows, 2);
    EXPECT_EQ(collected_[0].Text[4], "1235.25");
    EXPECT_EQ(collected_[1].Text[0], "2005/03/08");
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpDupSts"), "1");
    const std::string log = RunLog();
    const std::string head = "AHPJP44M,90:Worning,";
    EXPECT_NE(
        log.find(head + "01,株価時系列データの日付が重複しています。　　IBM : International Business Machines\r\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find(head + "02,http://127.0.0.1/q/hp?s=IBM\r\n"), std::string::npos);
    EXPECT_NE(log.find(head + "03,2005/03/09\t1234.50\t1240.00\t1230.00\t1235.25\t5100\t1235.25\r\n"),
              std::string::npos);
    EXPECT_NE(log.find(head + "04,2005/03/09\t1234.50\t1240.00\t1230.00\t1236.00\t5100\t1235.25\r\n"),
              std::string::npos);
}

TEST_F(FoldPage, SplitRowKeepsBothRowsOfItsDate) {
    EXPECT_TRUE(Fold(With(kUsHeader, {kUsRows[0], {"9-Mar-05", "2 : 1 Stock Split"}})));
    EXPECT_EQ(request_.TotalRows, 2);
    EXPECT_EQ(common::ReadSetting("MirControl\\HpGet\\HpDupSts"), "");
}

// Monthly pages name a month by a label or by its first trading day; the
// row is keyed by the month's first day. Daily rows and notes keep theirs.
TEST_F(FoldPage, MonthlyRowsAreKeyedByTheirMonth) {
    request_.Candle = "M";
    EXPECT_TRUE(Fold(With(kUsHeader, {{"Mar 05", "2", "4", "1", "3", "5", "6"},
                                      {"3-Feb-05", "2", "4", "1", "3", "5", "6"},
                                      {"10-Jan-05", "$0.18 Cash Dividend"},
                                      {"3-Jan-05", "2", "4", "1", "3", "5", "6"}})));
    request_.Country = "JPN";
    EXPECT_TRUE(Fold(With(kJpHeader, {{"2004年12月", "2", "4", "1", "3", "5", "6"},
                                      {"２００４年１１月", "2", "4", "1", "3", "5", "6"}})));
    EXPECT_EQ(request_.PositionDate, (platform::Date{2004, 11, 1}));
    std::vector<std::string> dates;
    for (const marketdata::PriceRec& row : collected_) dates.push_back(row.Text[0]);
    EXPECT_EQ(dates, (std::vector<std::string>{"2005/03/01", "2005/02/01", "2005/01/10", "2005/01/01", "2004/12/01",
                                               "2004/11/01"}));

    collected_.clear();
    request_.Country = "USA";
    request_.Candle = "D";
    EXPECT_TRUE(Fold(With(kUsHeader, {{"3-Jan-05", "2", "4", "1", "3", "5", "6"}})));
    EXPECT_EQ(collected_.back().Text[0], "2005/01/03");
}

}  // namespace
