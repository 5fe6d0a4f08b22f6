#pragma once
#include <string>
#include <string_view>

#include "platform/numbers/currency.h"

namespace common {

// The stored rate of one currency with the date and time the rates were taken.
struct ExchangeRate {
    platform::Currency rate;
    std::string rateText;
    std::string date;
    std::string time;
    std::string currencyCode;
};

// The setting that keeps the latest rate of a currency (ComExcg\Excg<code>).
std::string ExchangeRatePath(std::string_view currencyCode);

// Currency index: the 1-based row of common/markets/currencies.h, which is
// the country index of its market (1 JPY, 2 CNY, 3 USD). Unset values read as rate "1", date "1900/01/01" and time
// "00:00:00". An index outside the table has no key: the application error of a
// malformed settings path ends the program. A stored rate that is not a
// number raises type mismatch.
ExchangeRate ReadExchangeRates(int currencyIndex);

}  // namespace common
