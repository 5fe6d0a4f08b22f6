/*
 * Tests how daily price rows become chart rows, through `PrepareChartSeries` for `PriceRec` rows,
 * `PrepareJudgedSeries` for `PriceValues` rows, and the loaders that read a daily price file and
 * the chart settings. The options switch split adjustment on or off, choose daily, weekly or
 * monthly rows, and set a price scale; the chart rows also carry 5-, 25- and 75-row averages and a
 * direction mark. Each test builds a fresh copy of the rows from `kDailyLines`, because
 * preparation adjusts the daily rows in place or takes them over. The load fixture prepares the
 * environment and company key; each test then writes the price file and settings before calling a
 * loader.
 */
#include "analysis/kagi/chart_price_series.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "analysis/results/chart_line_file.h"
#include "common/currency_scale.h"
#include "common/files/data_file.h"
#include "common/files/text_file_write.h"
#include "common/settings/settings.h"
#include "common/tasks/run_env.h"
#include "platform/numbers/numeric_text.h"
#include "tests/support/fake_ui.h"
#include "tests/support/program_folder.h"

namespace {

using marketdata::PriceRec;
using platform::Currency;

// Assumes the text parses; only well-formed literals from the tests are passed.
Currency Money(const char* text) { return *platform::ParseCurrency(text); }

// The six values each test compares; volume and adjusted close are included so a scale or
// adjustment that wrongly touches them shows up.
struct Prices {
    Currency open, high, low, close, volume, adjClose;
};

// Used on both `PriceRec` and `PriceValues` rows, so the same comparison serves the chart and the
// judged series.
Prices PricesOf(const marketdata::PriceValues& row) {
    return {row.Open, row.High, row.Low, row.Close, row.Volume, row.AdjClose};
}

// Each field is checked on its own, so a failure names the field as well as the label.
void ExpectPrices(const Prices& actual, const Prices& expected, const std::string& label) {
    EXPECT_EQ(actual.open, expected.open) << label;
    EXPECT_EQ(actual.high, expected.high) << label;
    EXPECT_EQ(actual.low, expected.low) << label;
    EXPECT_EQ(actual.close, expected.close) << label;
    EXPECT_EQ(actual.volume, expected.volume) << label;
    EXPECT_EQ(actual.adjClose, expected.adjClose) << label;
}

// Also writes the date text into `Text[0]`, which the range test compares against.
PriceRec Row(platform::Date date, const Prices& p) {
    PriceRec row;
    row.Date = date;
    row.Text[0] = platform::DateText(date);
    row.Open = p.open;
    row.High = p.high;
    row.Low = p.low;
    row.Close = p.close;
    row.Volume = p.volume;
    row.AdjClose = p.adjClose;
    return row;
}

// Two calendar weeks over a month end. Row 4 closes at its open; rows 6 and 7
// carry split notices in the adjusted close (1/2, then 1/3).
const std::vector<std::string> kDailyLines = {
    "2024/01/29\t100\t110\t90\t105\t10\t105",   // Mon
    "2024/01/30\t105\t120\t100\t110\t20\t110",  // Tue
    "2024/01/31\t110\t115\t95\t100\t30\t100",   // Wed
    "2024/02/01\t104\t108\t98\t104\t40\t104",   // Thu
    "2024/02/02\t104\t106\t101\t102\t50\t102",  // Fri
    "2024/02/05\t102\t112\t100\t110\t60\t55",   // Mon
    "2024/02/06\t110\t111\t96\t99\t70\t33",     // Tue
};

// Parses each tab-separated line into a record, then fills its numeric values.
std::vector<PriceRec> DailyRows() {
    std::vector<PriceRec> rows;
    for (const std::string& line : kDailyLines) {
        PriceRec row;
        marketdata::SplitPriceLine(line, row);
        marketdata::PriceRecToValues(row);
        rows.push_back(row);
    }
    return rows;
}

// `daily` is passed by reference because preparation may adjust it in place or swap its rows into
// the chart.
std::vector<PriceRec> Prepare(std::vector<PriceRec>& daily, const analysis::ChartSeriesOptions& options) {
    std::vector<PriceRec> chart;
    analysis::PrepareChartSeries(daily, options, chart);
    return chart;
}

TEST(ChartPriceSeries, SplitAdjustmentScalesPricesByAdjustedOverClose) {
    std::vector<PriceRec> daily = DailyRows();
    // The ratio is adjusted close over close. Row 0 has 105 over 105, so its prices are unchanged.
    const std::vector<PriceRec> chart = Prepare(daily, {.splitAdjusted = true});
    ASSERT_EQ(chart.size(), 7u);
    ExpectPrices(PricesOf(chart[0]),
                 {Currency(100), Currency(110), Currency(90), Currency(105), Currency(10), Currency(105)}, "ratio 1");
    // Row 5 has 55 over 110, a ratio of 1/2. Open 102 becomes 51, high 112 becomes 56, low 100
    // becomes 50; volume 60 is not adjusted.
    ExpectPrices(PricesOf(chart[5]),
                 {Currency(51), Currency(56), Currency(50), Currency(55), Currency(60), Currency(55)}, "ratio 1/2");
    // 110 / 3 rounds once; the close lands exactly on the adjusted close.
    ExpectPrices(PricesOf(chart[6]),
                 {Money("36.6667"), Currency(37), Currency(32), Currency(33), Currency(70), Currency(33)}, "ratio 1/3");
    // Kept apart from weekly rows, the daily rows come back adjusted too.
    std::vector<PriceRec> kept = DailyRows();
    // The result is discarded; only the adjusted daily rows are checked. Row 6's close becomes 99
    // × 1/3 = 33.
    Prepare(kept, {.splitAdjusted = true, .range = analysis::kChartRangeWeekly});
    EXPECT_EQ(kept[6].Close, Currency(33));

    std::vector<PriceRec> plain = DailyRows();
    // With adjustment off, the prices are the file's own, and the adjusted close of 33 still
    // passes through.
    const std::vector<PriceRec> unadjusted = Prepare(plain, {.splitAdjusted = false});
    ExpectPrices(PricesOf(unadjusted[6]),
                 {Currency(110), Currency(111), Currency(96), Currency(99), Currency(70), Currency(33)}, "off");
}

// Range 1 keeps the daily rows, range 2 gives weekly rows and range 3 gives monthly rows; range 0
// gives the same rows as monthly.
TEST(ChartPriceSeries, RangeChoosesDailyWeeklyOrMonthlyRows) {
    struct Case {
        std::int32_t range;
        std::vector<std::string> dates;
        Prices last;
    };
    // Week of 02/05: open 102 is Monday's, high 112, low 96, close 99 is Tuesday's, volume 60 + 70
    // = 130. The February month adds Thursday and Friday, so its open is 104 and its volume 220.
    // Months are dated the 1st, not their first trading day.
    const Case cases[] = {
        {1, {}, {Currency(110), Currency(111), Currency(96), Currency(99), Currency(70), Currency(33)}},
        {2,
         {"2024/01/29", "2024/02/05"},
         {Currency(102), Currency(112), Currency(96), Currency(99), Currency(130), Currency(33)}},
        {3,
         {"2024/01/01", "2024/02/01"},
         {Currency(104), Currency(112), Currency(96), Currency(99), Currency(220), Currency(33)}},
        {0,
         {"2024/01/01", "2024/02/01"},
         {Currency(104), Currency(112), Currency(96), Currency(99), Currency(220), Currency(33)}},
    };
    for (const Case& c : cases) {
        const std::string label = "range " + std::to_string(c.range);
        std::vector<PriceRec> daily = DailyRows();
        const std::vector<PriceRec> chart = Prepare(daily, {.range = c.range});
        // An empty date list marks the daily case, where only the count is checked.
        if (c.dates.empty()) {
            EXPECT_EQ(chart.size(), 7u) << label;
        } else {
            ASSERT_EQ(chart.size(), c.dates.size()) << label;
            for (std::size_t i = 0; i < chart.size(); ++i) EXPECT_EQ(chart[i].Text[0], c.dates[i]) << label;
        }
        ExpectPrices(PricesOf(chart.back()), c.last, label);
    }
}

// The scale multiplies open, high, low, close and adjusted close but leaves volume alone. The
// `Unscaled` fields keep the values from before scaling.
TEST(ChartPriceSeries, CurrencyScaleMultipliesPricesButNotTheQuantity) {
    struct Case {
        const char* currency;
        long long scale;
    };
    // The expected scales here are 100, 1000 and 1 for the three currencies.
    for (const Case& c : {Case{"USD", 100}, Case{"CNY", 1000}, Case{"JPY", 1}}) {
        std::vector<PriceRec> daily = DailyRows();
        const std::vector<PriceRec> chart =
            Prepare(daily, analysis::ChartSeriesOptions{.priceScale = common::CurrencyPriceScale(c.currency)});
        const PriceRec& row = chart[0];
        ExpectPrices(PricesOf(row),
                     {Currency(100 * c.scale), Currency(110 * c.scale), Currency(90 * c.scale), Currency(105 * c.scale),
                      Currency(10), Currency(105 * c.scale)},
                     c.currency);
        ExpectPrices({row.UnscaledOpen, row.UnscaledHigh, row.UnscaledLow, row.UnscaledClose, row.UnscaledVolume,
                      row.UnscaledAdjClose},
                     {Currency(100), Currency(110), Currency(90), Currency(105), Currency(10), Currency(105)},
                     c.currency);
        // The averages are of the scaled close.
        EXPECT_EQ(chart[4].CloseAverage[0], Money("104.2") * c.scale) << c.currency;

        // Daily rows kept apart from the chart rows are never scaled.
        std::vector<PriceRec> kept = DailyRows();
        // Weekly rows leave `kept` as the adjusted daily series, which must stay unscaled.
        Prepare(kept, {.range = analysis::kChartRangeWeekly, .priceScale = common::CurrencyPriceScale(c.currency)});
        EXPECT_EQ(kept[0].Open, Currency(100)) << c.currency;
    }
}

// A daily chart takes the daily rows themselves; `daily` is left with the
// rows the chart held, to be loaded into next.
TEST(ChartPriceSeries, DailyRowsMoveToTheChart) {
    // Buffer addresses are recorded so the test can prove the rows were swapped, not copied.
    std::vector<PriceRec> daily = DailyRows();
    const PriceRec* const first = daily.data();
    std::vector<PriceRec> chart(3);
    const PriceRec* const former = chart.data();
    // Default options mean the daily range, so the chart takes the daily buffer and `daily` gets
    // the chart's former three rows.
    analysis::PrepareChartSeries(daily, {}, chart);
    ASSERT_EQ(chart.size(), 7u);
    EXPECT_EQ(chart.data(), first);
    EXPECT_EQ(chart[6].Close, Currency(99));
    EXPECT_EQ(daily.size(), 3u);
    EXPECT_EQ(daily.data(), former);
}

// The judgement's value rows get the prices and dates of a full preparation.
TEST(ChartPriceSeries, JudgedRowsHaveTheChartPrices) {
    // Covers daily, weekly and monthly (3), with split adjustment and a scale of 100.
    for (const std::int32_t range : {analysis::kChartRangeDaily, analysis::kChartRangeWeekly, std::int32_t{3}}) {
        const analysis::ChartSeriesOptions options{.splitAdjusted = true, .range = range, .priceScale = Currency(100)};
        std::vector<PriceRec> daily = DailyRows();
        const std::vector<PriceRec> expected = Prepare(daily, options);
        // The judged series starts from values converted from the same text, so any difference
        // comes from the preparation.
        std::vector<marketdata::PriceValues> values = marketdata::ValuesOf(DailyRows());
        std::vector<marketdata::PriceValues> chart;
        analysis::PrepareJudgedSeries(values, options, chart);
        ASSERT_EQ(chart.size(), expected.size()) << range;
        for (std::size_t i = 0; i < chart.size(); ++i) {
            const std::string label = "range " + std::to_string(range) + " row " + std::to_string(i);
            EXPECT_EQ(chart[i].Date, expected[i].Date) << label;
            ExpectPrices(PricesOf(chart[i]), PricesOf(expected[i]), label);
        }
    }
}

TEST(ChartPriceSeries, FiveRowAveragesAndDirection) {
    std::vector<PriceRec> daily = DailyRows();
    const std::vector<PriceRec> chart = Prepare(daily, {});
    // Closes 105 110 100 104 102 110 99; quantities 10 .. 70.
    const Currency zero;
    // Row 3 is only the fourth row, so the 5-row window is not full and the averages stay zero.
    EXPECT_EQ(chart[3].CloseAverage[0], zero);
    EXPECT_EQ(chart[3].VolumeAverage[0], zero);
    EXPECT_EQ(chart[4].CloseAverage[0], Money("104.2"));  // 521 / 5
    EXPECT_EQ(chart[4].VolumeAverage[0], Currency(30));
    EXPECT_EQ(chart[5].CloseAverage[0], Money("105.2"));  // 526 / 5
    EXPECT_EQ(chart[5].VolumeAverage[0], Currency(40));
    // The window is rows 2 to 6: 100 + 104 + 102 + 110 + 99 = 515. The volumes are 30 to 70,
    // averaging 50.
    EXPECT_EQ(chart[6].CloseAverage[0], Currency(103));  // 515 / 5
    EXPECT_EQ(chart[6].VolumeAverage[0], Currency(50));
    // Seven rows never fill the 25-row window.
    EXPECT_EQ(chart[6].CloseAverage[1], zero);

    // "2" only when the close is below the open; row 4 closes at its open.
    const std::vector<std::string> directions = {"1", "1", "2", "1", "2", "1", "2"};
    // Row 3 opens and closes at 104, and that counts as "1".
    for (std::size_t i = 0; i < chart.size(); ++i) EXPECT_EQ(chart[i].Direction, directions[i]) << "row " << i + 1;
}

TEST(ChartPriceSeries, LongerAveragesStartOnceTheirWindowFills) {
    // Close i and quantity 10 i on row i.
    std::vector<PriceRec> daily;
    // Row index k has close k + 1, so the window sums can be worked by hand.
    for (long i = 1; i <= 76; ++i) {
        daily.push_back(Row(platform::AddDays({2024, 1, 1}, i),
                            {Currency(i), Currency(i), Currency(i), Currency(i), Currency(10 * i), Currency(i)}));
    }
    const std::vector<PriceRec> chart = Prepare(daily, {});
    // Index 23 is the 24th row, one short of the 25-row window.
    EXPECT_EQ(chart[23].CloseAverage[1], Currency());
    EXPECT_EQ(chart[24].CloseAverage[1], Currency(13));  // (1 + .. + 25) / 25
    EXPECT_EQ(chart[24].VolumeAverage[1], Currency(130));
    EXPECT_EQ(chart[25].CloseAverage[1], Currency(14));  // (2 + .. + 26) / 25
    EXPECT_EQ(chart[73].CloseAverage[2], Currency());
    EXPECT_EQ(chart[74].CloseAverage[2], Currency(38));  // (1 + .. + 75) / 75
    // Volumes 20 to 760, summing 29250, divided over 75 rows give 390.
    EXPECT_EQ(chart[75].VolumeAverage[2], Currency(390));
}

// A broken site's series at the edge of the amount range: the window sums
// leave it, the averages do not, and the chart is drawn.
TEST(ChartPriceSeries, AveragesOfAmountsAtTheEdgeOfTheRange) {
    // The largest raw amount, used for every field.
    const Currency edge = Currency::FromRaw(std::numeric_limits<std::int64_t>::max());
    std::vector<PriceRec> daily;
    for (long i = 1; i <= 75; ++i)
        daily.push_back(Row(platform::AddDays({2024, 1, 1}, i), {edge, edge, edge, edge, edge, edge}));
    const std::vector<PriceRec> chart = Prepare(daily, {});
    // Windows 0, 1 and 2 are 5, 25 and 75 rows. Row 74 is the first row where all three are full.
    for (std::size_t w = 0; w < 3; ++w) {
        EXPECT_EQ(chart[74].CloseAverage[w], edge) << w;
        EXPECT_EQ(chart[74].VolumeAverage[w], edge) << w;
    }
}

class ChartPriceSeriesLoad : public ::testing::Test {
protected:
    // `folder_` and `ui_` are declared first, so they already exist when this body sets up the
    // environment and the company key that names the price file.
    ChartPriceSeriesLoad() {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
        marketdata::InitCdmRec(company_, 1);
        marketdata::InitKey("JPN", "", "1000", "", company_.Key);
        company_.Key.CorpCode = marketdata::FitField("7203", 20, "CorpCode");
    }

    // Writes `kDailyLines` to the daily ("D") price file path derived from the company key and
    // environment.
    void WriteSeries() {
        common::CFFIL30M(kDailyLines,
                         common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0,
                                                   marketdata::PriceFileNamePart(company_.Key, "D"), ".txt", env_));
    }

    // The loaders read the split flag and range from these two settings under the same section.
    void SetChart(const char* split, const char* range) {
        common::WriteSetting(common::SettingKeyPath("KsnGrh", "GrahSplt"), split);
        common::WriteSetting(common::SettingKeyPath("KsnGrh", "GrahRange"), range);
    }

    testsupport::ProgramFolder folder_{true};
    testsupport::FakeUi ui_;
    common::EnvRec env_;
    marketdata::CdmRec company_;
    // Each vector starts with one row, so the tests can see the loader replace or clear it.
    std::vector<PriceRec> daily_{PriceRec{}};
    std::vector<PriceRec> chart_{PriceRec{}};
};

TEST_F(ChartPriceSeriesLoad, AppliesTheChartSettingsAndLeavesChartLineFiles) {
    WriteSeries();
    SetChart("1", "2");
    analysis::KagiLineRec line;
    line.Price = Currency(1);
    // Writes a chart line file first, so the test can check that the load leaves it in place.
    analysis::CFKSN52M(env_, company_.Key, marketdata::kChartLineFileNumber, "", ".dat", {&line, 1});
    const std::string chartLineFile =
        marketdata::CFKSN54M(env_, company_.Key, marketdata::kChartLineFileNumber, "", ".dat");

    // The first argument 1 asks for a message box when the series is missing (see
    // `MissingSeriesWarnsOnlyWhenAsked`).
    ASSERT_TRUE(analysis::LoadChartPriceSeries(1, env_, company_.Key, "USD", daily_, chart_));
    EXPECT_EQ(daily_.size(), 7u);
    // Row 5's close of 110 is halved by the split ratio, and the daily rows get no currency scale.
    EXPECT_EQ(daily_[5].Close, Currency(55));  // adjusted, unscaled
    ASSERT_EQ(chart_.size(), 2u);
    // Week of 2024/02/05, split-adjusted, then times 100.
    ExpectPrices(PricesOf(chart_[1]),
                 {Currency(5100), Currency(5600), Currency(3200), Currency(3300), Currency(130), Currency(3300)},
                 "second week");
    // The unscaled low keeps the adjusted value of 96 / 3 = 32, before the factor of 100.
    EXPECT_EQ(chart_[1].UnscaledLow, Currency(32));
    // A successful load shows no message.
    EXPECT_TRUE(ui_.presenter->boxes.empty());
    EXPECT_TRUE(std::filesystem::exists(chartLineFile));
}

// The judgement's load gives the chart prices and dates of the full load.
TEST_F(ChartPriceSeriesLoad, JudgedSeriesHasTheChartPrices) {
    WriteSeries();
    // Split on and daily range, so each chart row maps one-to-one to a daily row.
    SetChart("1", "1");
    ASSERT_TRUE(analysis::LoadChartPriceSeries(1, env_, company_.Key, "USD", daily_, chart_));
    std::vector<marketdata::PriceValues> daily;
    std::vector<marketdata::PriceValues> chart;
    // Options are read back from the same settings, so both loads prepare alike.
    ASSERT_TRUE(analysis::LoadJudgedPriceSeries(env_, company_, analysis::ReadChartSeriesOptions("USD"), daily, chart));
    ASSERT_EQ(chart.size(), chart_.size());
    for (std::size_t i = 0; i < chart.size(); ++i) {
        EXPECT_EQ(chart[i].Date, chart_[i].Date) << i;
        ExpectPrices(PricesOf(chart[i]), PricesOf(chart_[i]), "row " + std::to_string(i));
    }

    // Without the price file, the judged load must fail.
    std::filesystem::remove(common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0,
                                                      marketdata::PriceFileNamePart(company_.Key, "D"), ".txt", env_));
    EXPECT_FALSE(
        analysis::LoadJudgedPriceSeries(env_, company_, analysis::ReadChartSeriesOptions("USD"), daily, chart));
    // On failure the output is emptied, not left with the earlier rows, and no message is shown.
    EXPECT_TRUE(chart.empty());
    EXPECT_TRUE(ui_.presenter->boxes.empty());
}

TEST_F(ChartPriceSeriesLoad, MissingSeriesWarnsOnlyWhenAsked) {
    // With 0 the missing file fails silently, and both vectors are cleared.
    EXPECT_FALSE(analysis::LoadChartPriceSeries(0, env_, company_.Key, "JPY", daily_, chart_));
    EXPECT_TRUE(ui_.presenter->boxes.empty());
    EXPECT_TRUE(daily_.empty());
    EXPECT_TRUE(chart_.empty());

    // With 1 the same failure shows exactly one box.
    EXPECT_FALSE(analysis::LoadChartPriceSeries(1, env_, company_.Key, "JPY", daily_, chart_));
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui_.presenter->boxes[0].text, "株価時系列データが存在しません。　");
    // The expected style value is the one the loader passes with the message.
    EXPECT_EQ(ui_.presenter->boxes[0].style, 48);
}

}  // namespace
