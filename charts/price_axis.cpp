/*
 * Builds and draws the price axis. The tick set is logarithmic or linear, optionally with
 * midpoints, and FinishAxis fits it to the shown prices. LabelledTicks then picks which ticks keep
 * a label so that no labels overlap, giving the marked extremes first claim. DrawPriceTick draws
 * each tick's line or mark strip on the surface, and its band and label on the scale. Label values
 * are the raw tick values times the price unit.
 */
#include "charts/price_axis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "charts/axis_bounds.h"
#include "charts/colour_palette.h"
#include "charts/price_to_y.h"

namespace charts {

namespace {

// Log-axis ticks: 0, then 1, 2, 4, 6, 8, 10, 20 and so on up to 10^digits, with no multiples after
// the last power. For example, digits 1 gives 0, 1, 2, 4, 6, 8 and 10.
std::vector<AxisTick> LogAxisTicks(int digits) {
    std::vector<AxisTick> ticks{{0, 0, AxisTick::Kind::Tick}};
    for (int h = 0; h <= digits; ++h) {
        const double power = std::pow(10.0, h);
        ticks.push_back({power, power, AxisTick::Kind::Tick});
        if (h == digits) break;
        for (const double factor : {2.0, 4.0, 6.0, 8.0})
            ticks.push_back({factor * power, factor * power, AxisTick::Kind::Tick});
    }
    return ticks;
}

// Inserts the mean of each neighbouring pair's raw values between them. For example, 0, 1, 2
// becomes 0, 0.5, 1, 1.5, 2.
std::vector<AxisTick> WithMidpoints(const std::vector<AxisTick>& ticks) {
    std::vector<AxisTick> all;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        if (i > 0) {
            const double middle = (ticks[i - 1].raw + ticks[i].raw) / 2;
            all.push_back({middle, middle, AxisTick::Kind::Tick});
        }
        all.push_back(ticks[i]);
    }
    return all;
}

// A unit of raw 10 gets three decimals, raw 100 gets two, and any other unit gets none.
std::string_view PriceLabelFormat(const platform::Currency& unit) {
    if (unit == platform::Currency::FromRaw(10)) return "##########0.000";
    if (unit == platform::Currency::FromRaw(100)) return "##########0.00";
    return "############0";
}

int TickColour(AxisTick::Kind kind) {
    switch (kind) {
        case AxisTick::Kind::LowMark: return kColourBlue;
        case AxisTick::Kind::HighMark: return kColourRed;
        default: return kColourGrey;
    }
}

}  // namespace

AxisScale DrawPriceAxis(double lowest, double highest, const ChartContext& ctx, ChartScene& scene) {
    AxisScale axis;
    AxisLowerBound(lowest, axis.lowDigits);
    AxisUpperBound(highest, axis.highDigits);
    const bool logScale = ctx.logScale == 1;
    std::vector<AxisTick> ticks = logScale ? LogAxisTicks(axis.highDigits) : LinearAxisTicks(highest, axis.highDigits);
    if (ctx.middleTicks == 1) ticks = WithMidpoints(ticks);
    FinishAxis(std::move(ticks), lowest, highest, logScale, axis);

    // The labels of the highest and the lowest price come first, where they are marked.
    const std::size_t ends[] = {axis.last, axis.first};
    const std::vector<bool> labelled = LabelledTicks(
        axis, ctx.price, ctx.lowHighMarks != 0 ? std::span<const std::size_t>(ends) : std::span<const std::size_t>());
    // Plain ticks are drawn first and marks after them. Mark entries are drawn only in the second
    // pass, which runs only when GrahLwhi is not 0.
    for (const bool markPass : {false, true}) {
        if (markPass && ctx.lowHighMarks == 0) break;
        for (std::size_t i = axis.first; i <= axis.last; ++i) {
            if ((axis.ticks[i].kind != AxisTick::Kind::Tick) == markPass)
                DrawPriceTick(axis.ticks[i], axis.range, labelled[i], ctx, scene);
        }
    }
    return axis;
}

std::vector<bool> LabelledTicks(const AxisScale& axis, const ChartPane& pane, std::span<const std::size_t> preferred) {
    // Sized like axis.ticks, with every entry false; an empty axis returns at once.
    std::vector<bool> labelled(axis.ticks.size(), false);
    if (axis.ticks.empty()) return labelled;
    std::vector<double> taken;
    const auto take = [&](std::size_t i) {
        const double y = PriceToY(axis.ticks[i].value, axis.range, pane.height, pane.top);
        for (const double other : taken) {
            // A tick is skipped when it is within a label's height of any label already taken.
            // With a label taken at y 100, a tick at 108 is skipped and one at 113 is taken.
            if (std::fabs(y - other) < kScaleLabelHeight) return;
        }
        taken.push_back(y);
        labelled[i] = true;
    };
    for (const std::size_t i : preferred) take(i);
    for (std::size_t i = axis.first; i <= axis.last; ++i) {
        // Preferred indexes are not tried a second time, even when their first try was rejected.
        if (!labelled[i] && std::find(preferred.begin(), preferred.end(), i) == preferred.end()) take(i);
    }
    return labelled;
}

void DrawPriceTick(const AxisTick& tick, double range, bool labelled, const ChartContext& ctx, ChartScene& scene) {
    const ColourPair colour = GetColourPair(TickColour(tick.kind));
    const ChartPane& pane = ctx.price;
    const double y = PriceToY(tick.value, range, pane.height, pane.top);
    switch (tick.kind) {
        case AxisTick::Kind::Tick: scene.surface.Line(pane.left, y, pane.right, y, colour.light); break;
        // The low mark's strip reaches one pixel below its y, and the high mark's one pixel above.
        case AxisTick::Kind::LowMark: scene.surface.FilledBox(pane.left, y + 1, pane.right, y, colour.light); break;
        case AxisTick::Kind::HighMark: scene.surface.FilledBox(pane.left, y - 1, pane.right, y, colour.light); break;
    }
    if (tick.kind != AxisTick::Kind::Tick) {
        // A band from 4 above to 6 below the tick, behind where its label goes.
        scene.scale.FilledBox(0, y - 4, scene.scale.width, y + 6, GetColourPair(kColourPaleGreen).light);
    }
    if (!labelled) return;
    // Uses raw rather than the drawn value, so a logarithmic axis still labels prices.
    const double label = tick.raw * ctx.priceUnit.ToDouble();
    scene.scale.Text(0, y - 5, AxisLabelText(label, PriceLabelFormat(ctx.priceUnit)), colour.strong,
                     kScaleLabelFontSize);
}

}  // namespace charts
