#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/numbers/currency.h"

namespace platform {

// The one test of whether a text is a number: optional blanks (space, tab)
// around it, an optional + or - directly before the digits, thousands commas
// only between groups of three integer digits ("1,234,567"; not "880,0",
// "17,81", "1,2,3" or "0,123"), at most one decimal point and at least one
// digit. No exponent, currency symbol or full-width digits.
bool IsNumericText(std::string_view text);

// The parsers return nullopt for text that is not numeric; numeric text whose
// value is out of the type's range raises overflow (error 6), as any other
// conversion to that type does.

// More than four decimals are rounded half to even.
std::optional<Currency> ParseCurrency(std::string_view text);
// ParseCurrency with a number beyond the range read as none, not raised: for
// texts that may hold any number, such as those a site or a user wrote.
std::optional<Currency> ParseCurrencyInRange(std::string_view text);
// ParseCurrency into `value`, left untouched when the text is not numeric:
// for readers of millions of numbers, with nothing to unpack.
bool ParseCurrencyInto(std::string_view text, Currency& value);
// The nearest double.
std::optional<double> ParseDouble(std::string_view text);

// Appends `text` to `line` as a field of a tab-separated line
// (AppendFieldText) with the thousands commas of a number left out, "1,234"
// as 1234; a text that is no number keeps its commas, so that "1," still
// reads as no number rather than as 1.
void AppendNumberField(std::string& line, std::string_view text);

}  // namespace platform
