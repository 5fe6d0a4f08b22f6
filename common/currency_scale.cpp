#include "common/currency_scale.h"

#include <cstdint>
#include <initializer_list>

#include "common/markets/currencies.h"
#include "common/startup/process_context.h"
#include "common/text/text_compare.h"
#include "platform/text/utf8_text.h"

namespace common {
namespace {

// The text is the name, or its start as a fixed-width field cut it.
bool NamesCurrency(const std::string& normalText, const char* name) {
    return NormalizeForCompare(name).starts_with(normalText);
}

// The decimals of a code's prices: none for an unknown code.
int PriceDecimals(std::string_view code) {
    const CurrencyRow* currency = MatchCurrency(code);
    return currency != nullptr ? currency->priceDecimals : 0;
}

}  // namespace

platform::Currency CurrencyPriceScale(std::string_view currencyCode) {
    std::int64_t scale = 1;
    for (int i = 0; i < PriceDecimals(currencyCode); ++i) scale *= 10;
    return platform::Currency(scale);
}

platform::Currency CurrencyPriceUnit(std::string_view currencyCode) {
    // Ten-thousandths: 0.001 = 10, 0.01 = 100.
    std::int64_t raw = platform::Currency::kScale;
    for (int i = 0; i < PriceDecimals(currencyCode); ++i) raw /= 10;
    return platform::Currency::FromRaw(raw);
}

std::string StockCurrencyCode(std::string_view storedText, std::string_view market) {
    return NamedCurrencyCode(storedText).value_or(CountryCurrencyCode(platform::TrimBlanks(market)));
}

std::optional<std::string> NamedCurrencyCode(std::string_view storedText) {
    const std::string text = platform::TrimBlanks(storedText);
    if (text.empty()) return std::nullopt;
    const std::string normal = NormalizeForCompare(text);
    for (const CurrencyRow& currency : kCurrencies) {
        if (TextEquals(text, currency.code)) return currency.code;
        for (const char* name : {currency.name, currency.rateName, currency.unitName}) {
            if (name != nullptr && NamesCurrency(normal, name)) return currency.code;
        }
    }
    return std::nullopt;
}

}  // namespace common
