/*
 * Builds and draws the quantity axis of the volume pane, following the same steps as the price
 * axis but with its own tick set and drawing. Every entry is a grey line, and labels are whole
 * numbers with no unit scaling. The lowest and highest entries are drawn a second time, with a
 * band, when marks are on.
 */
#include "charts/volume_axis.h"

#include <cmath>
#include <span>
#include <vector>

#include "charts/axis_bounds.h"
#include "charts/colour_palette.h"
#include "charts/price_axis.h"
#include "charts/price_to_y.h"

namespace charts {

namespace {

// Log-volume ticks: 0 and each power of ten up to 10^digits, plus 5 times each power between them
// when middle ticks are on. For example, digits 2 gives 0, 1, 5, 10, 50 and 100.
std::vector<AxisTick> LogVolumeTicks(int digits, bool middleTicks) {
    std::vector<AxisTick> ticks{{0, 0, AxisTick::Kind::Tick}};
    for (int h = 0; h <= digits; ++h) {
        const double power = std::pow(10.0, h);
        ticks.push_back({power, power, AxisTick::Kind::Tick});
        if (middleTicks && h < digits) ticks.push_back({5 * power, 5 * power, AxisTick::Kind::Tick});
    }
    return ticks;
}

}  // namespace

AxisScale DrawVolumeAxis(double lowest, double highest, const ChartContext& ctx, ChartScene& scene) {
    AxisScale axis;
    AxisLowerBound(lowest, axis.lowDigits);
    AxisUpperBound(highest, axis.highDigits);
    // When the lowest and highest quantities are equal, only the 0 tick is kept, and FinishAxis is
    // given a linear scale even when the chart is logarithmic.
    const bool spread = lowest != highest;
    const bool logScale = ctx.logScale == 1;
    std::vector<AxisTick> ticks{{0, 0, AxisTick::Kind::Tick}};
    if (spread) {
        ticks = logScale ? LogVolumeTicks(axis.highDigits, ctx.middleTicks == 1)
                         : LinearAxisTicks(highest, axis.highDigits);
    }
    FinishAxis(std::move(ticks), lowest, highest, logScale && spread, axis);

    const bool marked = ctx.lowHighMarks != 0;
    const std::size_t ends[] = {axis.last, axis.first};
    const std::vector<bool> labelled =
        LabelledTicks(axis, ctx.volume, marked ? std::span<const std::size_t>(ends) : std::span<const std::size_t>());
    for (std::size_t i = axis.first; i <= axis.last; ++i) {
        DrawVolumeTick(VolumeTickPass::Plain, axis.ticks[i], axis.range, labelled[i], ctx, scene);
    }
    if (marked) {
        // The mark pass redraws the grey line of the first and last entries, adds the band, and
        // prints the label again when it is labelled.
        for (const std::size_t i : {axis.first, axis.last}) {
            DrawVolumeTick(VolumeTickPass::Mark, axis.ticks[i], axis.range, labelled[i], ctx, scene);
        }
    }
    return axis;
}

void DrawVolumeTick(VolumeTickPass pass, const AxisTick& tick, double range, bool labelled, const ChartContext& ctx,
                    ChartScene& scene) {
    const ColourPair grey = GetColourPair(kColourGrey);
    const ChartPane& pane = ctx.volume;
    const double y = PriceToY(tick.value, range, pane.height, pane.top);
    // Drawn in both passes, so a marked entry's line appears twice.
    scene.surface.Line(pane.left, y, pane.right, y, grey.light);
    if (pass == VolumeTickPass::Mark) {
        scene.scale.FilledBox(0, y - 4, scene.scale.width, y + 6, GetColourPair(kColourPaleGreen).light);
    }
    if (labelled)
        scene.scale.Text(0, y - 5, AxisLabelText(tick.raw, "############0"), grey.strong, kScaleLabelFontSize);
}

}  // namespace charts
