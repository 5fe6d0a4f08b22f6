#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/numbers/currency.h"

namespace common {

// Price scale of a currency (analysis program): 10 to the power of its
// row's price decimals in common/markets/currencies.h (1000 for CNY, 100 for
// USD); 1 for any other code. Codes are compared as text
// (common/text_compare.h: case and width ignored, "usd" = "ＵＳＤ" = "USD"),
// untrimmed.
platform::Currency CurrencyPriceScale(std::string_view currencyCode);

// The price unit, the inverse of the scale: 0.001 for CNY, 0.01 for USD; 1
// for any other code.
platform::Currency CurrencyPriceUnit(std::string_view currencyCode);

// The currency code of a stock (JPY, CNY, USD, HKD, TWD, GBP or XEU), the
// one decision that the judgement, the charts, the currency cell and the
// screening share. The collectors store the currency as they find it: a
// code ("JPY", "USD"), a page's name of it ("人民元", "香港ドル"), and the
// name index keeps only its first three bytes ("人"). So a code, a known name
// or the start of one gives that currency. A blank or unknown text gives the
// currency of the exchange the stock is listed on, when one of `listing`
// names one of its market's exchanges (common/markets/markets.h: the stored
// exchange suffix, or a market name such as "香港メインボード"; the first
// that names one decides), else that of its market (`market`, a country code
// such as "CHN").
std::string StockCurrencyCode(std::string_view storedText, std::string_view market,
                              std::initializer_list<std::string_view> listing);

}  // namespace common
