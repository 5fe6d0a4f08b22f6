#pragma once
#include <span>

#include "charts/chart_settings.h"
#include "charts/chart_target.h"
#include "charts/drawing_list.h"
#include "marketdata/prices/price_rec.h"

namespace charts {

// The candlestick chart of the chart rows (prepared by
// analysis::PrepareChartSeries: prices scaled, averages and directions
// filled) for the frame: candles, the 5-, 25- and 75-row averages, volume
// bars, date marks, the price and volume scales and the title, by
// `settings`. No rows are nothing to draw: false, with `scene` as it was.
bool AGCDL00M(const ChartFrame& frame, const ChartTarget& target, const ChartSettings& settings,
              std::span<const marketdata::PriceRec> rows, ChartScene& scene);

}  // namespace charts
