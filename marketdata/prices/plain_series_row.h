#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/numbers/currency.h"
#include "platform/numbers/date.h"

namespace marketdata {

// A line in the form nearly every line of a series file has: ASCII only, a
// "yyyy/mm/dd" date of the calendar, then six plain amounts (digits, with at
// most Currency::kDecimals decimals after a point, kPlainChars characters at
// most), and any further columns.
struct PlainSeriesRow {
    static constexpr std::size_t kPlainChars = 14;
    platform::Date date;
    std::array<platform::Currency, 6> values{};
    std::size_t columnCount = 0;
    std::size_t number = 0;  // 1-based, as PriceLine's
};

// Reads the line at the start of `rest` (the bytes from the line's start to
// the end of the file) when it has the plain form: the bytes it takes, its
// line end (CR LF, a lone LF, or none at the end) included. 0 for any other
// line (`row` may then hold some of its amounts).
std::size_t ReadPlainRow(std::string_view rest, PlainSeriesRow& row);

// The month of the last date ReadWidePlainRow read: the rows of one month
// follow each other, so a date whose "yyyy/mm/" is the same text only needs
// its day checked.
struct PlainRowMonth {
    std::uint64_t text = 0;  // the first eight bytes of the date as read
    int year = 0;
    int month = 0;
    int lastDay = 0;  // 0 when the text is no month of the calendar
};

// How many bytes from a line's start ReadWidePlainRow looks at.
inline constexpr std::size_t kWideRowBytes = 64;

// ReadPlainRow for a line of which kWideRowBytes bytes can be read: the
// columns of the whole line are found at once, sixteen bytes at a time, so
// that no amount waits for the end of the one before it, and the amounts are
// converted two at a time. Gives what ReadPlainRow gives for every line that
// ends within those bytes, and 0 for a longer one, which ReadPlainRow reads.
std::size_t ReadWidePlainRow(const char* line, PlainRowMonth& month, PlainSeriesRow& row);

}  // namespace marketdata
