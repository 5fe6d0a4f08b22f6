#include "marketdata/prices/plain_series_row.h"

#include <bit>

#include "marketdata/prices/price_digits.h"

namespace marketdata {

namespace {

// Reads the digits from `p` on into `value`; the position after them. Where
// eight bytes remain they are looked at in one word: the first that is no
// digit ends the number. Past nineteen digits `value` has wrapped: the caller
// takes no number that long.
const char* ReadDigits(const char* p, const char* end, std::uint64_t& value) {
    value = 0;
    if (end - p >= 8) {
        const std::uint64_t digits = DigitWord(p);
        const std::uint64_t above9 = NonDigitBytes(digits);
        const int count = above9 == 0 ? 8 : std::countr_zero(above9) / 8;
        if (count == 0) return p;
        // Shifted up, the bytes below the first digit read as leading zeros.
        value = EightDigitsValue(digits << (8 * (8 - count)));
        p += count;
        if (count < 8) return p;
    }
    for (; p != end && DigitValue(*p) <= 9; ++p) value = value * 10 + DigitValue(*p);
    return p;
}

}  // namespace

std::size_t ReadPlainRow(std::string_view rest, PlainSeriesRow& row) {
    const char* p = rest.data();
    const char* const end = rest.data() + rest.size();
    // The date and the TAB after it.
    int year = 0;
    int month = 0;
    if (end - p < 11 || p[10] != '\t' || !ReadYearMonth(p, year, month)) return 0;
    if (DigitValue(p[8]) > 9 || DigitValue(p[9]) > 9) return 0;
    const int day = static_cast<int>(DigitValue(p[8]) * 10 + DigitValue(p[9]));
    if (!platform::IsValidDate(year, month, day)) return 0;
    p += 11;

    // Six plain amounts, each ended by a TAB but the sixth, which may end the
    // line. Each is stored in the row at once: gathered first and copied in,
    // the amounts would be read back as wider words than they were stored
    // in, which the processor cannot forward and waits for.
    std::array<platform::Currency, 6>& values = row.values;
    for (std::size_t c = 0; c < values.size(); ++c) {
        const char* const first = p;
        std::uint64_t whole = 0;
        p = ReadDigits(p, end, whole);
        if (p == first || static_cast<std::size_t>(p - first) > PlainSeriesRow::kPlainChars) return 0;
        auto raw = static_cast<std::int64_t>(whole);
        std::size_t decimals = 0;
        if (p != end && *p == '.') {
            for (++p; p != end && DigitValue(*p) <= 9; ++p, ++decimals) {
                if (decimals == platform::Currency::kDecimals) return 0;  // to be rounded
                raw = raw * 10 + DigitValue(*p);
            }
        }
        if (static_cast<std::size_t>(p - first) > PlainSeriesRow::kPlainChars) return 0;
        static constexpr std::int64_t kShortOf[] = {10000, 1000, 100, 10, 1};  // per decimal given
        values[c] = platform::Currency::FromRaw(raw * kShortOf[decimals]);
        if (p != end && *p == '\t') {
            if (c + 1 < values.size()) ++p;
        } else if (c + 1 < values.size()) {
            return 0;
        }
    }

    // The line's end: a lone LF or CR LF, or the end of the bytes; further
    // columns are counted and must be ASCII, as a line to decode goes the
    // reader's other way.
    std::size_t columns = 7;
    if (p != end && *p == '\t') {
        std::uint64_t seen = 0;
        for (; p != end && *p != '\n'; ++p) {
            seen |= static_cast<unsigned char>(*p);
            columns += *p == '\t';
        }
        if (seen & 0x80) return 0;
    } else if (p != end && *p == '\r') {
        if (p + 1 != end && p[1] != '\n') return 0;
        ++p;
    } else if (p != end && *p != '\n') {
        return 0;
    }
    row.date = {year, month, day};
    row.columnCount = columns;
    return static_cast<std::size_t>((p == end ? end : p + 1) - rest.data());
}

}  // namespace marketdata
