#pragma once
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/files/file_numbers.h"
#include "common/markets/currencies.h"
#include "common/state/env_rec.h"

namespace collect {

// The exchange-rate files: the latest-rates file and, with the currency's
// name part, the history file of one currency.
inline constexpr long kExchangeRateFileNumber = common::file_number::kExchangeRates;

// The currencies of a rates line, in their column order.
inline constexpr const std::array<const char*, common::kCurrencyCount>& kRateCodes = common::kRateColumnCodes;

// The rate texts of a rates line, one per currency.
using RateTexts = std::array<std::string, common::kCurrencyCount>;

// The current rates: date "yyyy/mm/dd", time "hh:mm:ss" and the rate texts
// in the order of kRateCodes.
struct ExchangeRateRec {
    std::string RateDate;
    std::string RateTime;
    RateTexts Rates;
};

// A line of the rate files: the leading fields, then the rates in the order
// of kRateCodes, tab-separated, their control characters written as blanks
// (platform/text/field_text.h), the commas of the leading fields and the
// thousands commas of the rates removed (a rate that is no number keeps its
// commas: platform::AppendNumberField).
std::string RatesLine(std::initializer_list<std::string_view> leading,
                      std::span<const std::string, common::kCurrencyCount> rates);

// The one line of the latest-rates file: "JPN" (the home market's code), date,
// time and the rates.
std::string LatestRatesLine(const ExchangeRateRec& rec);

// Replaces the file of the number, name part and extension (blank: the
// number's default) with lines 1..n.
void CFEXC53M(common::EnvRec& env, long fileNumber, long n, const std::string& namePart, const std::string& extension,
              std::span<const std::string> lines);

// Rewrites the latest-rates file with the line of `rec`; `lineCount` is 1.
void CFEXC55M(common::EnvRec& env, long fileNumber, long lineCount, const std::string& namePart,
              const std::string& extension, const ExchangeRateRec& rec);

}  // namespace collect
