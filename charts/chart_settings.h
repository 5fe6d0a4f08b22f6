#pragma once
#include <cstdint>

#include "platform/numbers/currency.h"

namespace charts {

// What a chart is drawn by, as its caller reads it for each drawing: the
// chart window's settings (KsnGrh) and the price unit of the stock's
// currency.
struct ChartSettings {
    std::int32_t turnColouring = 0;   // GrahConv
    std::int32_t logScale = 0;        // GrahLog
    std::int32_t middleTicks = 0;     // Grahmidl
    std::int32_t lowHighMarks = 0;    // GrahLwhi: 0 hides the lowest/highest marks
    std::int32_t barSize = 0;         // GrahSize: 0 whole, 1 small, 2 medium, 3 large
    std::int32_t period = 0;          // GrahPeriod, as PeriodStartDate takes it
    platform::Currency priceUnit{1};  // the price scale's labels are prices times this
};

}  // namespace charts
