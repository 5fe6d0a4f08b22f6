/*
 * Builds the settings path that holds a currency's rate, and reads the stored rate together with
 * the shared date and time of the rates. Blank values fall back to fixed texts before the rate is
 * parsed, so an unset rate reads as "1" and parses.
 */
#include "common/settings/exchange_rates.h"

#include <optional>

#include "common/markets/currencies.h"
#include "common/settings/settings.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace common {

namespace {

std::string OrWhenBlank(std::string value, const char* fallback) {
    // A value of blanks alone counts as blank, but a value that is kept is returned untrimmed.
    return platform::TrimBlanks(value).empty() ? fallback : value;
}

}  // namespace

std::string ExchangeRatePath(std::string_view currencyCode) {
    return "MirControl\\ComExcg\\Excg" + std::string(currencyCode);
}

ExchangeRate ReadExchangeRates(int currencyIndex) {
    const bool known = currencyIndex >= 1 && currencyIndex <= static_cast<int>(kCurrencies.size());
    const char* code = known ? kCurrencies[static_cast<std::size_t>(currencyIndex - 1)].code : "";
    // No key for an unknown index: its malformed path ends the program.
    const std::string path = known ? ExchangeRatePath(code) : "";
    ExchangeRate out;
    out.currencyCode = code;
    out.date = OrWhenBlank(ReadSetting("MirControl\\ComExcg\\ExcgDate"), "1900/01/01");
    out.time = OrWhenBlank(ReadSetting("MirControl\\ComExcg\\ExcgTime"), "00:00:00");
    // The rate is trimmed before the blank check and the parse, so " 1.5 " is stored in rateText
    // as "1.5".
    out.rateText = OrWhenBlank(platform::TrimBlanks(ReadSetting(path)), "1");
    const std::optional<platform::Currency> rate = platform::ParseCurrency(out.rateText);
    // A text that is not a number, such as "abc", raises a type-mismatch error named after this
    // function instead of giving a rate.
    if (!rate) platform::RaiseError(platform::error_number::kTypeMismatch, "ReadExchangeRates");
    out.rate = *rate;
    return out;
}

}  // namespace common
