#pragma once
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "marketdata/companies/code_master.h"
#include "marketdata/companies/market_report.h"
#include "platform/numbers/date.h"

namespace collect {

inline constexpr const char* kNoQuoteDate = "1900/01/01";

// "yyyy/mm/dd" of a text that reads as a date; nullopt otherwise.
std::optional<std::string> QuoteDateText(std::string_view text);

// A quote the page dates after `today` (its date in field 9) cannot be
// true: its date fields (`fields`, 9 among them) become kNoQuoteDate, so that
// the quote adds no row to the stock's series, and its price is blanked, so
// that it reaches no figure of the code master; with an error-log line that
// names the stock and the page's date. True when the quote was dated ahead.
bool RefuseQuoteDatedAhead(const marketdata::CdmRec& company, std::initializer_list<std::size_t> fields,
                           const platform::Date& today, marketdata::RpiRec& rpi);

// A quote date written as month and day ("12/31", "12月31日"): the date of
// this year, or of last year when it lies after `today`; nullopt when the
// text is not one.
std::optional<std::string> MonthDayQuoteDate(std::string_view text, const platform::Date& today);

// The "yyyymm" form of a year 0-9999 and a month 0-12; `none` for any other
// year or month, which the six digits cannot hold.
std::string YearMonthDigits(int year, int month, std::string_view none);

// "yyyymm" of a year-month text, the one reading of every page that gives a
// year and a month: the leading digits before "年" and those after it ("月"
// and what follows it, "期" or the like, no part of them), wide digits
// counting as narrow ones: "2008年3月", "2008年3月期" and "２００８年３月" are
// all "200803", "2008年" is "200800". `none` for a text without "年" or a
// year before it, and for a year or month beyond the form.
std::string YearMonthText(std::string_view text, std::string_view none = "000000");

}  // namespace collect
