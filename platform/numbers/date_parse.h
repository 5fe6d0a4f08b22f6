#pragma once
#include <optional>
#include <span>
#include <string_view>
#include <tuple>

#include "platform/numbers/date.h"

namespace platform {

// Reads a date typed by a user or found in a downloaded file. Surrounding
// blanks are trimmed; digits are half-width only. The accepted forms, and no
// others (yyyy = four digits, yy = two or four digits, m/d = one or two
// digits, Mon = English month, three-letter or full, any case):
//   yyyy/m/d        2004/1/5, 2004/01/05
//   yyyy-m-d        2004-1-5, 2004-01-05
//     either of these may be followed by blanks and a time "h:mm" or
//     "h:mm:ss", which must be a valid time and is otherwise ignored
//   yyyy年m月d日     2001年3月1日
//   yyyy年m月        2001年3月 (day 1)
//   d-Mon-yy        9-Mar-05
//   Mon-d-yy        Mar-9-05
//   Mon d, yy       Mar 9, 2005; March 9, 2005
//   d Mon yy        9 Mar 2005
// Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999. Dates that do
// not exist (2004/02/30) are refused.
std::optional<Date> ParseDate(std::string_view text);
// ParseDate into `date`, left untouched when the text is no date: for
// readers of millions of dates, with nothing to unpack.
bool ParseDateInto(std::string_view text, Date& date);

// The latest year a two-digit year of ParseDate stands for.
inline constexpr int kLatestTwoDigitYear = 2029;

// Reads `text` (blanks trimmed) in the first of `forms` it fits, for readers
// that know which forms their source writes. A form is written in tokens:
//   Y four-digit year, y two- or four-digit year, m month number, d day
//     (one or two digits)
//   M English month name, three-letter or full, any case
//   b English month name of three letters as written: "Jan" to "Dec"
//   t time "h:mm" or "h:mm:ss", checked and ignored
//   ' ' one or more blanks, '*' the rest of the text, ignored
//   any other character stands for itself.
// A form without a day reads day 1. A two-digit year is the latest year with
// those last digits not after `latestYear`. ParseDate reads its forms above
// with kLatestTwoDigitYear.
std::optional<Date> ParseDateForms(std::string_view text, std::span<const std::string_view> forms, int latestYear);

// The first three runs of digits in `text` as year, month and day, for dates
// with trimmings no form takes ("2005年3月9日(水)"). Between the runs may
// stand only blanks, "/", "-", ".", "年" and "月"; before and after them,
// anything. A two-digit year is read as by ParseDateForms; a four-digit year
// after `latestYear` is taken for a slip for 19yy.
std::optional<Date> ParseDigitRunsDate(std::string_view text, int latestYear);

// Reads "h:mm" or "h:mm:ss" (hour of one or two digits) into hour 0..23,
// minute 0..59 and second 0..59 (0 when not written). Blanks are trimmed.
std::optional<std::tuple<int, int, int>> ParseTimeText(std::string_view text);

}  // namespace platform
