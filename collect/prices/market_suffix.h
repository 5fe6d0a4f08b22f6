#pragma once
#include <string>

namespace collect {

// A market with exchange suffixes (common/markets/markets.h), China's, has its
// stocks addressed by code and exchange suffix ("@Code@@Market@").

// The address with every "@Market@" replaced by `suffix`; an empty suffix
// removes the placeholder.
std::string FillMarketSuffix(const std::string& address, const std::string& suffix);

// How many exchange suffixes the market of the code tries; 0 for none.
int ExchangeCount(const std::string& country);

// Try n gives the market's n-th exchange suffix (for "CHN", tries 1, 2 and 3
// give ".hk", ".ss" and ".sz"): the suffix goes into `suffix` and into the
// address. Any other try or market returns the address unchanged and leaves
// `suffix` as it was.
std::string SetMarketSuffix(int tryNumber, const std::string& country, const std::string& address, std::string& suffix);

}  // namespace collect
