#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "platform/numbers/currency.h"
#include "platform/numbers/date.h"

namespace marketdata {

// The rows of a price series, apart from the files that hold them (price_series.h).

inline constexpr std::size_t kPriceTextColumns = 20;

// The converted values of one period, as the judgement reads them: a row of
// a few dozen bytes, so a whole series stays in the cache while it is judged.
struct PriceValues {
    platform::Date Date;
    platform::Currency Open;
    platform::Currency High;
    platform::Currency Low;
    platform::Currency Close;
    platform::Currency Volume;
    platform::Currency AdjClose;  // Close when the source gives none
};

// One period of a price series: the converted values, then the line's
// columns as read (columns 8-19 are the moving-average texts the collectors
// compute; they never reach the file).
struct PriceRec : PriceValues {
    std::array<std::string, kPriceTextColumns> Text;

    // Work fields of the chart series (analysis program); the loaders leave
    // them zero or empty. The unscaled copies keep the prices before the
    // currency scale; the averages are over kChartAverageWindows rows, 0 on
    // the rows before a window fills; Direction is "2" when Close is below
    // Open, else "1".
    platform::Currency UnscaledOpen;
    platform::Currency UnscaledHigh;
    platform::Currency UnscaledLow;
    platform::Currency UnscaledClose;
    platform::Currency UnscaledVolume;
    platform::Currency UnscaledAdjClose;
    std::array<platform::Currency, 3> CloseAverage{};
    std::array<platform::Currency, 3> VolumeAverage{};
    std::string Direction;
};

inline constexpr std::array<long, 3> kChartAverageWindows{5, 25, 75};

}  // namespace marketdata
