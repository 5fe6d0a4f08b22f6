#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "charts/axis_ticks.h"
#include "charts/chart_context.h"
#include "charts/drawing_list.h"

namespace charts {

// Builds the price axis for the lowest and highest price shown (scaled by the
// currency, not yet logarithmic) and draws its ticks across the price pane
// and its labels on the scale; then the lowest and highest marks, unless
// GrahLwhi is 0. The pane spans exactly from the lowest to the highest price.
AxisScale DrawPriceAxis(double lowest, double highest, const ChartContext& ctx, ChartScene& scene);

// One entry of the price axis: a grey line for a tick, a blue (low) or red
// (high) strip for a mark with a pale band behind its label on the scale;
// the label itself only when `labelled`.
void DrawPriceTick(const AxisTick& tick, double range, bool labelled, const ChartContext& ctx, ChartScene& scene);

// The font size of the scale labels, and the height in pixels that one takes
// (its font's line at 96 dots an inch, 8 points being 10.7 pixels, with the
// room between lines).
inline constexpr int kScaleLabelFontSize = 8;
inline constexpr double kScaleLabelHeight = 13;

// Which entries of `axis` on `pane` (indexes `first` to `last`) get their
// label: those of `preferred` first, in that order, then the others from the
// pane's low edge up, each only where it keeps kScaleLabelHeight clear of
// every label taken before it. So labels never overlap, however small the
// pane. Indexed like axis.ticks.
std::vector<bool> LabelledTicks(const AxisScale& axis, const ChartPane& pane, std::span<const std::size_t> preferred);

}  // namespace charts
