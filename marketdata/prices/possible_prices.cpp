#include "marketdata/prices/possible_prices.h"

#include <optional>

#include "platform/numbers/numeric_text.h"

namespace marketdata {

bool ArePossiblePrices(const platform::Currency& open, const platform::Currency& high, const platform::Currency& low,
                       const platform::Currency& close) {
    return low > platform::Currency() && low <= open && low <= close && open <= high && close <= high;
}

bool HasPossiblePrices(const PriceRec& row) {
    std::optional<platform::Currency> prices[4];
    for (std::size_t i = 0; i < 4; ++i) {
        prices[i] = platform::ParseCurrencyInRange(row.Text[i + 1]);
        if (!prices[i]) return false;
    }
    return ArePossiblePrices(*prices[0], *prices[1], *prices[2], *prices[3]);
}

}  // namespace marketdata
