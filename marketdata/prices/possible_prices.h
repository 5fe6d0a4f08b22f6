#pragma once
#include "marketdata/prices/price_series.h"
#include "platform/numbers/currency.h"

namespace marketdata {

// Whether the four prices of one period can be true: each above 0, and the
// low at or below the open and the close, which are at or below the high.
bool ArePossiblePrices(const platform::Currency& open, const platform::Currency& high, const platform::Currency& low,
                       const platform::Currency& close);

// The same of a row's text columns 1-4 (open, high, low, close): a text that
// is no number ("NaN", "1e308", blank) or a number beyond the range of
// amounts makes the row impossible.
bool HasPossiblePrices(const PriceRec& row);

}  // namespace marketdata
