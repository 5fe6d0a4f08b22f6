/*
 * Tests chart_source::StockCharts on a market written by the judgement test support: candlestick
 * bars counted by their fill, a Kagi drawing compared with one built directly from the judged
 * lines, and the single warning shown when nothing can be drawn. The fixture targets the market's
 * first company in yen, and WriteMarket writes the rows and stores bar size 3 and split 0 before
 * any drawing. OpenedFiles watches a folder with inotify so a test can prove a file was never
 * opened.
 */
#include "chart_source/stock_charts.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/kagi/chart_price_series.h"
#include "analysis/results/chart_line_file.h"
#include "analysis/run/single_judgement.h"
#include "chart_source/stored_chart_settings.h"
#include "charts/colour_palette.h"
#include "charts/kagi_chart.h"
#include "common/files/file_registry.h"
#include "tests/charts/chart_fixture.h"
#include "tests/support/judgement_market.h"

namespace {

using charts::GetColourPair;

constexpr charts::ChartFrame kFrame{500, 420, 120};
constexpr charts::ChartFrame kCandlestickFrame{500, 425, 120};
constexpr double kBody = 14;  // bar size "large"
// Expected warning for a stock without a series file and for one whose series has zero rows.
constexpr const char* kNoSeries = "株価時系列データが存在しません。　";
// Expected warning when a series exists but yields too few Kagi lines, as with one row.
constexpr const char* kNoLines = "引き線する鉤足がありません。 ";

// The names of the files opened in a folder from now on.
class OpenedFiles {
public:
    // The watch is added here, so only opens after construction are recorded; non-blocking lets
    // Names return once the queue is drained instead of waiting.
    explicit OpenedFiles(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_OPEN), 0) << folder;
    }
    ~OpenedFiles() { close(fd_); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Aligned for inotify_event so the cast below reads each header at a correct alignment.
        alignas(inotify_event) std::array<char, 8192> buffer{};
        // Keeps reading until read returns 0 or -1; with IN_NONBLOCK a drained queue ends the loop
        // with -1.
        for (ssize_t got; (got = read(fd_, buffer.data(), buffer.size())) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                // Events on the watched folder itself carry no name (len 0) and are skipped.
                if (event->len > 0) names.emplace_back(event->name);
                // Records vary in length: a header followed by len bytes of padded name, so the
                // offset advances by both.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int fd_;
};

class StockCharts : public charts_test::ChartTest {
protected:
    StockCharts() {
        target.key = testsupport::MarketCompany(testsupport::MarketCompanyCode(0)).Key;
        target.currencyCode = "JPY";
    }

    // The stock's chart-line files: binary and text export, with and without "-Temp".
    std::vector<std::filesystem::path> ChartLineFiles() {
        std::vector<std::filesystem::path> paths;
        // Two suffixes times two extensions gives the four paths checked.
        for (const char* suffix : {"", marketdata::kChartLineTempSuffix}) {
            for (const std::string& extension :
                 {common::CFFIL03M(marketdata::kChartLineFileNumber), std::string(".txt")}) {
                paths.emplace_back(
                    marketdata::CFKSN54M(env, target.key, marketdata::kChartLineFileNumber, suffix, extension));
            }
        }
        return paths;
    }

    // A market of the stock with `rows` daily rows, drawn at the largest bar size.
    void WriteMarket(long rows) {
        testsupport::WriteJudgementMarket(env, 1, rows);
        SetChartSetting("GrahSize", "3");
        SetChartSetting("GrahSplt", "0");
    }

    chart_source::StockCharts source;
    charts::ChartTarget target;
    charts::ChartScene scene;
};

TEST_F(StockCharts, CandlestickOfTheStocksSeries) {
    WriteMarket(50);
    target.texts.name = "テスト";
    target.texts.country = "日本";
    ASSERT_TRUE(source.DrawCandlestick(kCandlestickFrame, target, scene));
    EXPECT_EQ(charts_test::BarFills(scene.surface, GetColourPair(charts::kColourGreen).light, kBody).size(), 50u);
    // The surface grows by 15 per bar: 50 rows give 50 * 15 + 11.
    EXPECT_EQ(scene.surface.width, 50 * 15 + 11);
    EXPECT_TRUE(Warnings().empty());
}

// The lines the judgement handed over are what is drawn: no chart-line file
// is read back, a stale one neither, and none is left behind.
TEST_F(StockCharts, KagiDrawsTheJudgedLinesWithoutReadingAFileBack) {
    WriteMarket(200);
    // Three default lines written as a stale chart-line file; the judged lines must outnumber
    // them, so a scene matching the judgement cannot have come from this file.
    const std::vector<analysis::KagiLineRec> stale(3);
    analysis::CFKSN52M(env, target.key, marketdata::kChartLineFileNumber, "",
                       common::CFFIL03M(marketdata::kChartLineFileNumber), stale);

    // Watching starts before drawing so an open of the stale file would show up in Names.
    const OpenedFiles opened(env.folder(common::Folder::Keisen));
    ASSERT_TRUE(source.DrawKagi(kFrame, target, scene));
    const std::vector<std::string> names = opened.Names();
    for (const std::filesystem::path& file : ChartLineFiles()) {
        EXPECT_EQ(std::count(names.begin(), names.end(), file.filename().string()), 0) << file;
        // The stale file must also be removed by the drawing, for all four names.
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
    EXPECT_TRUE(Warnings().empty());

    std::vector<marketdata::PriceRec> daily;
    std::vector<marketdata::PriceRec> chart;
    ASSERT_TRUE(analysis::LoadChartPriceSeries(0, env, target.key, target.currencyCode, daily, chart));
    analysis::ScreenJudgement judged;
    ASSERT_TRUE(analysis::ASKCM03M(target.key, static_cast<long>(chart.size()), chart, judged));
    ASSERT_GT(judged.lines.size(), stale.size());
    charts::ChartScene expected;
    // The expected scene is built from the same series, the judgement's parameters and lines and
    // the stored settings, then compared whole.
    ASSERT_TRUE(charts::AGKSN00M(kFrame, target, chart_source::ReadChartSettings(target.currencyCode), judged.params,
                                 judged.lines, expected));
    EXPECT_TRUE(scene == expected);
}

struct TellCase {
    const char* name;
    bool kagi;
    long rows;         // rows of the stock's series; below 0 a stock without a series file
    const char* told;  // the one box shown
};

class StockChartsTell : public StockCharts, public ::testing::WithParamInterface<TellCase> {};

// What cannot be drawn is told once, and nothing is drawn.
TEST_P(StockChartsTell, WhatCannotBeDrawnIsToldOnce) {
    const TellCase& test = GetParam();
    WriteMarket(30);
    // A negative row count switches to code 9999, which WriteMarket gives no series; otherwise the
    // stock's daily series is overwritten with `rows` rows.
    if (test.rows < 0) {
        target.key = testsupport::MarketCompany("9999").Key;
    } else {
        marketdata::CFHPJ50M(env, marketdata::kPriceSeriesFileNumber, marketdata::PriceFileNamePart(target.key, "D"),
                             ".txt", testsupport::MarketCompanySeries(0, test.rows));
    }
    // A title set beforehand shows that a failed drawing leaves the scene as it was.
    scene.title = "前の図";
    EXPECT_FALSE(test.kagi ? source.DrawKagi(kFrame, target, scene) : source.DrawCandlestick(kFrame, target, scene));
    EXPECT_EQ(Warnings(), std::vector<std::string>{test.told});
    EXPECT_EQ(scene.title, "前の図");
}

// One row still makes a series, so Kagi reports no lines rather than no series.
const TellCase kTellCases[] = {
    {"CandlestickWithoutSeries", false, -1, kNoSeries},
    {"CandlestickOfAnEmptySeries", false, 0, kNoSeries},
    {"KagiWithoutSeries", true, -1, kNoSeries},
    {"KagiOfAnEmptySeries", true, 0, kNoSeries},
    {"KagiOfOneRow", true, 1, kNoLines},
};

// Each instance is named after its case, as
// Cases/StockChartsTell.WhatCannotBeDrawnIsToldOnce/KagiOfOneRow.
INSTANTIATE_TEST_SUITE_P(Cases, StockChartsTell, ::testing::ValuesIn(kTellCases),
                         [](const ::testing::TestParamInfo<TellCase>& info) { return info.param.name; });

}  // namespace
