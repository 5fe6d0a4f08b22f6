#pragma once
#include "marketdata/prices/price_series.h"
#include "platform/numbers/currency.h"

namespace marketdata {

// Whether the four prices of one period can be true: each above 0, and the
// low at or below the open and the close, which are at or below the high.
bool ArePossiblePrices(const platform::Currency& open, const platform::Currency& high, const platform::Currency& low,
                       const platform::Currency& close);

// The one check of a row's values, of its text columns 1-5: the prices
// (open, high, low, close) as ArePossiblePrices says, a text that is no
// number ("NaN", "1e308", "880,0", blank) or a number beyond the range of
// amounts making the row impossible; the volume a whole number of 0 or more
// ("-500", "12.5", "880,0" make the row impossible), or blank or dashes
// alone when the page gives none.
bool HasPossiblePrices(const PriceRec& row);

}  // namespace marketdata
