#include "common/currency_scale.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "common/markets/currencies.h"
#include "common/markets/markets.h"
#include "common/text/text_compare.h"
#include "platform/text/utf8_text.h"

namespace common {
namespace {

// The decimals of a code's prices: none for an unknown code.
int PriceDecimals(std::string_view code) {
    const CurrencyRow* currency = MatchCurrency(code);
    return currency != nullptr ? currency->priceDecimals : 0;
}

// A currency's code and names in their normal forms (text_compare.h), made
// once: a list asks for the currency of every stock it shows.
struct NormalCurrency {
    const char* code;
    std::string normalCode;
    std::vector<std::string> normalNames;
};

const std::vector<NormalCurrency>& NormalCurrencies() {
    static const std::vector<NormalCurrency> kNormal = [] {
        std::vector<NormalCurrency> currencies;
        for (const CurrencyRow& currency : kCurrencies) {
            NormalCurrency& normal = currencies.emplace_back();
            normal.code = currency.code;
            normal.normalCode = NormalizeForCompare(currency.code);
            for (const char* name : {currency.name, currency.rateName, currency.unitName}) {
                if (name != nullptr) normal.normalNames.push_back(NormalizeForCompare(name));
            }
        }
        return currencies;
    }();
    return kNormal;
}

// The currency that a stored text names by one of the forms StockCurrencyCode
// takes; nullopt for a blank or unknown text.
std::optional<std::string> NamedCurrencyCode(std::string_view storedText) {
    const std::string_view text = platform::TrimmedBlanks(storedText);
    if (text.empty()) return std::nullopt;
    const std::string normal = NormalizeForCompare(text);
    for (const NormalCurrency& currency : NormalCurrencies()) {
        if (normal == currency.normalCode) return currency.code;
        // The name, or its start as a fixed-width field cut it.
        for (const std::string& name : currency.normalNames) {
            if (name.starts_with(normal)) return currency.code;
        }
    }
    return std::nullopt;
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

std::string StockCurrencyCode(std::string_view storedText, std::string_view market,
                              std::initializer_list<std::string_view> listing) {
    if (std::optional<std::string> named = NamedCurrencyCode(storedText)) return *std::move(named);
    const Market* stockMarket = FindMarket(platform::TrimmedBlanks(market));
    if (stockMarket == nullptr) return "";
    for (const std::string_view text : listing) {
        if (const Exchange* exchange = NamedExchange(*stockMarket, platform::TrimmedBlanks(text))) {
            return FindMarket(exchange->currencyCountry)->currencyCode;
        }
    }
    return stockMarket->currencyCode;
}

}  // namespace common
