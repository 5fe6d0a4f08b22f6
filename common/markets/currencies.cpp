/*
 * Looks up kCurrencies rows by linear scan, where the first match in table order wins.
 */
#include "common/markets/currencies.h"

#include "common/text/text_compare.h"

namespace common {

const CurrencyRow* FindCurrency(std::string_view code) {
    for (const CurrencyRow& currency : kCurrencies) {
        // Compares exact bytes, so "jpy" finds nothing here, while MatchCurrency compares as text.
        if (code == currency.code) return &currency;
    }
    return nullptr;
}

const CurrencyRow* MatchCurrency(std::string_view text) {
    for (const CurrencyRow& currency : kCurrencies) {
        if (TextEquals(text, currency.code)) return &currency;
    }
    return nullptr;
}

const CurrencyRow* CurrencyOfName(std::string_view text) {
    // Codes are tried before any name, so a text that is one currency's code goes to that
    // currency. Null unitName entries are skipped.
    if (const CurrencyRow* currency = MatchCurrency(text)) return currency;
    for (const CurrencyRow& currency : kCurrencies) {
        for (const char* name : NamesOf(currency)) {
            if (name != nullptr && TextEquals(text, name)) return &currency;
        }
    }
    return nullptr;
}

}  // namespace common
