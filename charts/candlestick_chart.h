#pragma once
#include <span>

#include "charts/chart_target.h"
#include "charts/drawing_list.h"
#include "marketdata/prices/price_series.h"

namespace charts {

// The candlestick chart of the chart rows (prepared by
// analysis::LoadChartPriceSeries: prices scaled, averages and directions
// filled) for the frame: candles, the 5-, 25- and 75-row averages, volume
// bars, date marks, the price and volume scales and the title, by the
// KsnGrh chart settings. No rows are nothing to draw: false, with `scene` as
// it was.
bool AGCDL00M(const ChartFrame& frame, const ChartTarget& target, std::span<const marketdata::PriceRec> rows,
              ChartScene& scene);

}  // namespace charts
