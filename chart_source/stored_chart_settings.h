#pragma once
#include <string_view>

#include "charts/chart_settings.h"

namespace chart_source {

// The chart settings as the chart window stored them (KsnGrh, each a number,
// 0 when it is none) and the price unit of `currencyCode`: read for each
// drawing, so that a setting changed since applies from the next one.
charts::ChartSettings ReadChartSettings(std::string_view currencyCode);

}  // namespace chart_source
