#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace common {

// One currency of the system: its code, the names the collectors meet on
// pages, its price scale and its place in the exchange-rate files.
struct CurrencyRow {
    const char* code;      // "JPY"; also the rate setting ComExcg\Excg<code>
    const char* name;      // its own name, shown in process contexts and screening choices ("日本円")
    const char* rateName;  // its label on the exchange-rates page ("日本円", "中国元")
    const char* unitName;  // its name in a report's figure units ("円", "元"); null: none
    int rateColumn;        // 0-based place of its rate in the rate lines
    int priceDecimals;     // decimals of its prices: 0 whole, 2 hundredths, 3 thousandths
    bool screeningChoice;  // offered by the screening list's currency filter
};

// Currency index 1 to 7, the order of the countries in kMarkets.
inline constexpr std::array<CurrencyRow, 7> kCurrencies{{
    {"JPY", "日本円", "日本円", "円", 2, 0, true},
    {"CNY", "人民元", "中国元", "元", 0, 3, true},
    {"USD", "米ドル", "米ドル", "米ドル", 1, 2, true},
    {"HKD", "香港ドル", "香港ドル", "香港ドル", 3, 2, true},
    {"TWD", "台湾ドル", "台湾ドル", "台湾ドル", 4, 2, true},
    {"GBP", "英ポンド", "英国ポンド", "英ポンド", 6, 2, false},
    {"XEU", "欧州通貨", "ユーロ", nullptr, 5, 2, false},
}};

inline constexpr std::size_t kCurrencyCount = kCurrencies.size();

// The currency codes in the column order of the rate lines.
inline constexpr std::array<const char*, kCurrencyCount> kRateColumnCodes = [] {
    std::array<const char*, kCurrencyCount> codes{};
    for (const CurrencyRow& currency : kCurrencies)
        codes[static_cast<std::size_t>(currency.rateColumn)] = currency.code;
    return codes;
}();

// The currency of a code as stored (exact bytes); null for none.
const CurrencyRow* FindCurrency(std::string_view code);

// The currency of a code compared as text (common/text/text_compare.h); null
// for none.
const CurrencyRow* MatchCurrency(std::string_view text);

// The names a page may give a currency by: its own name, its label on the
// rates page and its name in figure units (null when it has none).
inline std::array<const char*, 3> NamesOf(const CurrencyRow& currency) {
    return {currency.name, currency.rateName, currency.unitName};
}

// The currency whose code or one of whose names a text is, compared as
// text; null for none.
const CurrencyRow* CurrencyOfName(std::string_view text);

}  // namespace common
