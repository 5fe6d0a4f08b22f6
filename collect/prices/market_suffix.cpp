/*
 * Fills a country's exchange suffixes into address templates. Try numbers from 1 to ExchangeCount
 * each select one suffix from the market's list, which then replaces the "@Market@" placeholder in
 * the address.
 */
#include "collect/prices/market_suffix.h"

#include "common/markets/markets.h"
#include "common/text/web_text.h"

namespace collect {

std::string FillMarketSuffix(const std::string& address, const std::string& suffix) {
    std::string url = address;
    common::ReplaceInPlace(url, "@Market@", suffix);
    return url;
}

int ExchangeCount(const std::string& country) {
    const common::Market* market = common::FindMarket(country);
    return market != nullptr ? static_cast<int>(market->exchangeSuffixes.size()) : 0;
}

std::string SetMarketSuffix(int tryNumber, const std::string& country, const std::string& address,
                            std::string& suffix) {
    // A try number outside 1..count, including any try for an unknown country with count 0,
    // returns the address as it is and leaves `suffix` unchanged.
    if (tryNumber < 1 || tryNumber > ExchangeCount(country)) return address;
    suffix = common::FindMarket(country)->exchangeSuffixes[static_cast<std::size_t>(tryNumber - 1)];
    return FillMarketSuffix(address, suffix);
}

}  // namespace collect
