/*
 * Checks the price and volume axes of the chart code. The fixture lays out one 425-high
 * candlestick area, and each test draws an axis into its scene. The tests then inspect the
 * returned AxisScale (low, range, ticks, and the first and last shown index) and the items added
 * to the scene's surface and scale lists. Ticks keeps only plain tick values, leaving out the low
 * and high marks, so that step checks see the grid alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "charts/chart_layout.h"
#include "charts/colour_palette.h"
#include "charts/price_axis.h"
#include "charts/volume_axis.h"

namespace {

using charts::AxisScale;
using charts::AxisTick;
using charts::DrawItem;

class PriceAxis : public ::testing::Test {
protected:
    PriceAxis() {
        ctx.barSize = 3;
        ctx.lowHighMarks = 1;
        // Tests that change ctx do so after this layout, just before they draw.
        charts::LayoutChartArea(charts::ChartKind::Candlestick, 1000, 10, ctx, {500, 425, 120}, scene);
    }

    std::vector<double> Ticks(const AxisScale& axis) const {
        std::vector<double> values;
        for (const AxisTick& tick : axis.ticks) {
            if (tick.kind == AxisTick::Kind::Tick) values.push_back(tick.raw);
        }
        return values;
    }

    long Count(const charts::DrawingList& list, DrawItem::Kind kind) const {
        return std::count_if(list.items.begin(), list.items.end(), [&](const DrawItem& i) { return i.kind == kind; });
    }

    charts::ChartContext ctx;
    charts::ChartScene scene;
};

TEST_F(PriceAxis, LinearStepByTheLeadingDigits) {
    struct Case {
        double highest;
        double step;
    };
    // Each pair is a highest price with the step expected for a lowest of 1. For example, 9500
    // gets 1000 while 9600 gets 200, so a larger price can get a smaller step.
    const Case cases[] = {{97, 2}, {1234, 200}, {4700, 500}, {5000, 1000}, {9500, 1000}, {9600, 200}, {150, 20}};
    for (const Case& c : cases) {
        const std::vector<double> ticks = Ticks(charts::DrawPriceAxis(1, c.highest, ctx, scene));
        // At least three ticks, so that indices 1 and size − 2 both exist.
        ASSERT_GE(ticks.size(), 3u) << c.highest;
        EXPECT_EQ(ticks[1] - ticks[0], c.step) << c.highest;
        // Up to and including the first tick above the highest price.
        EXPECT_GT(ticks.back(), c.highest) << c.highest;
        EXPECT_LE(ticks[ticks.size() - 2], c.highest) << c.highest;
    }
}

TEST_F(PriceAxis, SpansExactlyTheShownPricesAndDrawsOnlyWhatLiesBetween) {
    const AxisScale axis = charts::DrawPriceAxis(61, 97, ctx, scene);
    EXPECT_EQ(axis.low, 61);
    // The range is highest less lowest, 97 − 61 = 36, not widened to the tick grid.
    EXPECT_EQ(axis.range, 36);
    EXPECT_EQ(axis.ticks[axis.first].kind, AxisTick::Kind::LowMark);
    EXPECT_EQ(axis.ticks[axis.last].kind, AxisTick::Kind::HighMark);
    // Ticks 62 .. 96 (18 lines), then the two marks as strips with bands
    // behind their labels; the labels of 62 and 96 would overlap the marks'.
    EXPECT_EQ(Count(scene.surface, DrawItem::Kind::Line), 18);
    // One strip per mark on the surface, and one band per mark behind its scale label.
    EXPECT_EQ(Count(scene.surface, DrawItem::Kind::FilledBox), 2);
    EXPECT_EQ(Count(scene.scale, DrawItem::Kind::FilledBox), 2);
    EXPECT_EQ(Count(scene.scale, DrawItem::Kind::Text), 18);
    // The high mark's strip comes last: one unit high, from top − 1 up to the price area's top, in
    // the palette's light red.
    const DrawItem& high = scene.surface.items.back();
    EXPECT_EQ(high.colour, charts::GetColourPair(charts::kColourRed).light);
    EXPECT_DOUBLE_EQ(high.y2, ctx.price.top);
    EXPECT_DOUBLE_EQ(high.y1, ctx.price.top - 1);
}

// However small the window, no two scale labels overlap, and the lowest and
// highest value keep theirs: a highest volume of 57400 is labelled, the tick
// of 50000 just below it only where there is room.
TEST(AxisLabels, NeverOverlapAtAnyWindowSizeAndTheMarksKeepTheirs) {
    struct Case {
        bool volume;
        double lowest;
        double highest;
        int logScale;
        int middleTicks;
    };
    // The cases cover a zero lowest under the log scale and a volume axis whose lowest equals its
    // highest.
    const Case cases[] = {{true, 1200, 57400, 0, 0}, {true, 0, 57400, 1, 1}, {false, 61, 97, 0, 1},
                          {false, 1, 9999, 1, 0},    {false, 50, 52, 0, 0},  {true, 300, 300, 0, 0}};
    for (const Case& c : cases) {
        // About 120 heights per case, from 60 to 900 in steps of 7, so label thinning meets many
        // spacings.
        for (double height = 60; height <= 900; height += 7) {
            SCOPED_TRACE(std::to_string(c.highest) + " in a window " + std::to_string(height) + " high");
            charts::ChartContext ctx;
            ctx.barSize = 3;
            ctx.lowHighMarks = 1;
            ctx.logScale = c.logScale;
            ctx.middleTicks = c.middleTicks;
            charts::ChartScene scene;
            charts::LayoutChartArea(charts::ChartKind::Candlestick, c.highest, 10, ctx, {500, height, 120}, scene);
            const AxisScale axis = c.volume ? charts::DrawVolumeAxis(c.lowest, c.highest, ctx, scene)
                                            : charts::DrawPriceAxis(c.lowest, c.highest, ctx, scene);
            std::vector<double> tops;
            bool highLabelled = false;
            for (const DrawItem& item : scene.scale.items) {
                if (item.kind != DrawItem::Kind::Text) continue;
                if (std::find(tops.begin(), tops.end(), item.y1) != tops.end()) continue;  // a mark's label drawn again
                tops.push_back(item.y1);
                // The text is parsed back to a number, so padding and number format do not matter
                // for the match.
                highLabelled = highLabelled || std::stod(std::string(scene.scale.TextOf(item))) == c.highest;
            }
            std::sort(tops.begin(), tops.end());
            // Distinct label tops, once sorted, must lie at least one label height apart.
            for (std::size_t i = 1; i < tops.size(); ++i) EXPECT_GE(tops[i] - tops[i - 1], charts::kScaleLabelHeight);
            EXPECT_TRUE(highLabelled);
            // Even in the smallest window, the shown part of the tick list is never empty.
            EXPECT_LE(axis.first, axis.last);
        }
    }
}

TEST_F(PriceAxis, LowHighSwitchOffHidesOnlyTheMarks) {
    ctx.lowHighMarks = 0;
    const AxisScale axis = charts::DrawPriceAxis(61, 97, ctx, scene);
    EXPECT_EQ(axis.range, 36);
    EXPECT_EQ(Count(scene.surface, DrawItem::Kind::Line), 18);
    EXPECT_EQ(Count(scene.surface, DrawItem::Kind::FilledBox), 0);
    EXPECT_EQ(Count(scene.scale, DrawItem::Kind::FilledBox), 0);
}

TEST_F(PriceAxis, MiddleTicksHalveTheSteps) {
    ctx.middleTicks = 1;
    // The step of 2 that 97 gets above is halved to 1. The second tick is therefore 1, and the
    // last is still the first tick above 97.
    const std::vector<double> ticks = Ticks(charts::DrawPriceAxis(1, 97, ctx, scene));
    EXPECT_EQ(ticks[1], 1);
    EXPECT_EQ(ticks.back(), 98);
}

TEST_F(PriceAxis, LogScaleLeavesZeroAlone) {
    ctx.logScale = 1;
    // A lowest of 0 keeps low at 0 rather than taking its logarithm. The range is log2(500) ≈
    // 8.97.
    const AxisScale axis = charts::DrawPriceAxis(0, 500, ctx, scene);
    EXPECT_EQ(axis.low, 0);
    EXPECT_DOUBLE_EQ(axis.range, std::log2(500.0));
    const std::vector<double> ticks = Ticks(axis);
    // Each decade is split at 1, 2, 4, 6 and 8, and ticks run to the first one above 500.
    EXPECT_EQ(ticks, (std::vector<double>{0, 1, 2, 4, 6, 8, 10, 20, 40, 60, 80, 100, 200, 400, 600, 800, 1000}));

    const AxisScale shifted = charts::DrawPriceAxis(100, 800, ctx, scene);
    EXPECT_DOUBLE_EQ(shifted.low, std::log2(100.0));
    // log2(800) − log2(100) = 3.
    EXPECT_NEAR(shifted.range, 3, 1e-9);
}

TEST_F(PriceAxis, LabelsCarryTheCurrencyUnit) {
    ctx.priceUnit = platform::Currency::FromRaw(100);  // 0.01
    charts::DrawPriceAxis(1234, 1234, ctx, scene);     // one price: the low mark alone
    const DrawItem& label = scene.scale.items.back();
    // 1234 raw units of 0.01 read 12.34, padded with blanks on both sides.
    EXPECT_EQ(scene.scale.TextOf(label), "        12.34     ");
    EXPECT_EQ(label.colour, charts::GetColourPair(charts::kColourBlue).strong);
}

TEST_F(PriceAxis, VolumeAxisOfEqualQuantitiesHasOnlyZeroAndTheMarks) {
    ctx.logScale = 1;
    // Under the log scale, two equal quantities leave only two ticks.
    const AxisScale axis = charts::DrawVolumeAxis(300, 300, ctx, scene);
    ASSERT_EQ(axis.ticks.size(), 2u);
    EXPECT_EQ(axis.ticks[1].raw, 300);
    EXPECT_EQ(axis.low, 300);  // no logarithm without a spread
    EXPECT_EQ(axis.range, 0);

    charts::ChartScene other;
    const AxisScale spread = charts::DrawVolumeAxis(0, 50000, ctx, other);
    // Volume ticks under the log scale go by decades, up to the first one above 50000.
    EXPECT_EQ(Ticks(spread), (std::vector<double>{0, 1, 10, 100, 1000, 10000, 100000}));
    EXPECT_DOUBLE_EQ(spread.range, std::log2(50000.0));
}

}  // namespace
