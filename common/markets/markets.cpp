/*
 * Lookups over kMarkets and its screen-ordered view kScreenMarkets. Country indexes and switch
 * numbers count from 1, and out-of-range values fall back to kAllMarkets or its switch caption
 * instead of failing.
 */
#include "common/markets/markets.h"

#include <algorithm>

#include "common/text/text_compare.h"

namespace common {

const char* MarketSwitchCaption(int n) {
    // Switches 1..kScreenMarketCount index kScreenMarkets. For example, switch 2 gives USA's "米国",
    // whose screenPlace is 2.
    if (n < 1 || n >= kAllMarketsSwitch) return kAllMarketsSwitchCaption;
    return kScreenMarkets[static_cast<std::size_t>(n - 1)]->name;
}

const Market& MarketOfCountryIndex(long countryIndex) {
    // Index 0, negatives and anything past the table all give kAllMarkets.
    if (countryIndex < 1 || countryIndex > static_cast<long>(kMarkets.size())) return kAllMarkets;
    return kMarkets[static_cast<std::size_t>(countryIndex - 1)];
}

long CountryIndexOf(const Market& market) {
    for (std::size_t i = 0; i < kMarkets.size(); ++i) {
        // Matches by address, so only a reference into kMarkets itself counts. A copy of a row, or
        // kAllMarkets, gives 0.
        if (&kMarkets[i] == &market) return static_cast<long>(i) + 1;
    }
    return 0;
}

const Exchange* NamedExchange(const Market& market, std::string_view text) {
    // A market without exchanges, or an empty text, names none.
    if (market.exchanges.empty() || text.empty()) return nullptr;
    const std::string normal = NormalizeForCompare(text);
    for (const Exchange& exchange : market.exchanges) {
        // A suffix must equal the whole normalized text, while a listing name need only start it:
        // "香港メインボード" matches ".hk". The first exchange in table order wins.
        if (normal == exchange.suffix || normal.starts_with(exchange.listingName)) return &exchange;
    }
    return nullptr;
}

const Market* FindMarket(std::string_view code) {
    for (const Market& market : kMarkets) {
        if (code == market.code) return &market;
    }
    return nullptr;
}

const Market* MatchMarket(std::string_view text) {
    for (const Market& market : kMarkets) {
        if (TextEquals(text, market.code)) return &market;
    }
    // "ALL" is tried only after every row of kMarkets.
    return TextEquals(text, kAllMarkets.code) ? &kAllMarkets : nullptr;
}

std::vector<std::string> StockMarketCodes() {
    std::vector<std::string> codes;
    for (const Market* market : kScreenMarkets) codes.emplace_back(market->code);
    // Sorted by code, not by screen order, so JPN, USA, CHN become CHN, JPN, USA.
    std::sort(codes.begin(), codes.end());
    return codes;
}

}  // namespace common
