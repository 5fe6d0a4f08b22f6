#pragma once

namespace marketdata {

// The warning when a stock has no price series to show: no file, no row, or
// no stock of that code.
inline constexpr const char* kNoPriceSeriesMessage = "株価時系列データが存在しません。　";

}  // namespace marketdata
