// SSE2, which every x86-64 processor has: no check of the processor is needed.
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "marketdata/prices/plain_series_row.h"
#include "marketdata/prices/price_digits.h"

namespace marketdata {

namespace {

using platform::Currency;

// Bit i of each mask stands for byte i of the bytes looked at.
struct LineMarks {
    std::uint64_t tabs = 0;
    std::uint64_t lineFeeds = 0;
};

__m128i Load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

std::uint64_t Mask16(__m128i marked, int at) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(marked))) << at;
}

LineMarks MarkLine(const char* line) {
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    LineMarks marks;
#pragma GCC unroll 4
    for (int at = 0; at < static_cast<int>(kWideRowBytes); at += 16) {
        const __m128i bytes = Load16(line + at);
        marks.tabs |= Mask16(_mm_cmpeq_epi8(bytes, tab), at);
        marks.lineFeeds |= Mask16(_mm_cmpeq_epi8(bytes, lineFeed), at);
    }
    return marks;
}

std::uint64_t NonAsciiBytes(const char* line) {
    std::uint64_t marks = 0;
    for (int at = 0; at < static_cast<int>(kWideRowBytes); at += 16) marks |= Mask16(Load16(line + at), at);
    return marks;
}

// A date of another month than the row before: its "yyyy/mm/" checked and kept.
[[gnu::noinline]] void TakeMonth(std::uint64_t text, const char* line, PlainRowMonth& month) {
    month = PlainRowMonth{text};
    int year = 0;
    int monthNumber = 0;
    if (!ReadYearMonth(line, year, monthNumber) || !platform::IsValidDate(year, monthNumber, 1)) return;
    // The days of a month of the calendar run from the first to its last.
    int lastDay = 28;
    while (lastDay < 31 && platform::IsValidDate(year, monthNumber, lastDay + 1)) ++lastDay;
    month.year = year;
    month.month = monthNumber;
    month.lastDay = lastDay;
}

bool ReadDate(const char* line, PlainRowMonth& month, platform::Date& date) {
    std::uint64_t text;
    std::memcpy(&text, line, sizeof text);
    if (text != month.text) TakeMonth(text, line, month);
    const unsigned tens = DigitValue(line[8]);
    const unsigned ones = DigitValue(line[9]);
    const unsigned day = tens * 10 + ones;
    if (tens > 9 || ones > 9 || day - 1 >= static_cast<unsigned>(month.lastDay)) return false;
    date = {month.year, month.month, static_cast<int>(day)};
    return true;
}

// The last `count` (0-8) bytes of a word.
constexpr std::array<std::uint64_t, 9> kLastBytes = [] {
    std::array<std::uint64_t, 9> masks{};
    for (int count = 1; count <= 8; ++count) masks[count] = ~std::uint64_t{0} << (8 * (8 - count));
    return masks;
}();

// Ten-thousandths per unit of an amount's digits once its point is taken
// out, by the decimals after the point; kNoPoint for an amount without one.
constexpr int kNoPoint = 8;
std::uint64_t ScaleOf(int decimals) {
    static constexpr std::array<std::uint64_t, 9> kScales{10000, 1000, 100, 10, 1, 0, 0, 0, 10000};
    return kScales[static_cast<std::size_t>(decimals)];
}

// A point may lie only after a digit, with at most Currency::kDecimals after it.
bool PointFits(int decimals, unsigned length) {
    return decimals == kNoPoint || (decimals <= Currency::kDecimals && static_cast<unsigned>(decimals) + 1 < length);
}

// The amount from `start` to `end` of the line, of any length a plain amount
// may have, on its own. Its characters are taken end-aligned into two words
// of digit bytes, the last eight and the (at most six) before them, with
// bytes of 0 before the first, which read as leading zeros; both loads lie
// within the line, as the date comes before any amount. A point, which can
// only lie among the last five, is taken out by moving the characters before
// it up by one.
[[gnu::noinline]] bool ReadAnyAmount(const char* line, unsigned start, unsigned end, Currency& amount) {
    const unsigned length = end - start;
    if (length - 1 >= PlainSeriesRow::kPlainChars) return false;
    std::uint64_t last = DigitWord(line + end - 8) & kLastBytes[std::min(length, 8U)];
    std::uint64_t before = length > 8 ? DigitWord(line + end - 16) & kLastBytes[length - 8] : 0;
    int decimals = kNoPoint;
    if (NonDigitBytes(last) != 0) {
        const int point = std::countr_zero(NonDigitBytes(last)) / 8;
        decimals = 7 - point;
        if (((last >> (8 * point)) & 0xFF) != ('.' ^ '0') || !PointFits(decimals, length)) return false;
        const std::uint64_t keep = kLastBytes[decimals];
        last = (last & keep) | ((last << 8) & ~keep) | (before >> 56);
        before <<= 8;
    }
    if ((NonDigitBytes(last) | NonDigitBytes(before)) != 0) return false;
    const std::int64_t raw = std::int64_t{EightDigitsValue(before)} * 100000000 + EightDigitsValue(last);
    amount = Currency::FromRaw(raw * static_cast<std::int64_t>(ScaleOf(decimals)));
    return true;
}

__m128i Pair(std::uint64_t low, std::uint64_t high) {
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}

bool AllDigits(__m128i digits) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits)) == 0xFFFF;
}

// Two amounts of up to eight characters side by side, the halves of one
// vector of digit bytes as ReadAnyAmount takes them: the digits combine in
// pairs, fours and eights, and each eight is multiplied by its half of
// `scales`. Stored at once, as the row's next two amounts.
void StoreScaledPair(__m128i digits, __m128i scales, Currency* amounts) {
    const __m128i zero = _mm_setzero_si128();
    // Each 32-bit constant is a pair of 16-bit factors, the first below.
    const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), _mm_set1_epi32(0x1000A)),
                                          _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), _mm_set1_epi32(0x1000A)));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x10064));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x12710));
    static_assert(sizeof(Currency) == sizeof(std::int64_t));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(amounts), _mm_mul_epu32(_mm_unpacklo_epi32(eights, zero), scales));
}

// The pair of ReadAmountPair holding another byte than a digit: a point, as
// a rule, taken out of either half by moving the characters before it up by
// one, in both halves at once.
[[gnu::noinline]] bool ReadPairWithPoint(__m128i digits, unsigned lengthA, unsigned lengthB, Currency* amounts) {
    const auto points = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(digits, _mm_set1_epi8('.' ^ '0'))));
    // The decimals after each half's last point, kNoPoint where it has none;
    // a point before it is left, and fails as no digit.
    const int decimalsA = std::countl_zero(static_cast<std::uint8_t>(points));
    const int decimalsB = std::countl_zero(static_cast<std::uint8_t>(points >> 8));
    if (!PointFits(decimalsA, lengthA) || !PointFits(decimalsB, lengthB)) return false;
    const __m128i keep =
        Pair(kLastBytes[static_cast<std::size_t>(decimalsA)], kLastBytes[static_cast<std::size_t>(decimalsB)]);
    const __m128i moved = _mm_or_si128(_mm_and_si128(digits, keep), _mm_andnot_si128(keep, _mm_slli_epi64(digits, 8)));
    if (!AllDigits(moved)) return false;
    StoreScaledPair(moved, Pair(ScaleOf(decimalsA), ScaleOf(decimalsB)), amounts);
    return true;
}

// The amounts from `first` to `middle` and from `middle` + 1 to `end`, read
// at once when each has up to eight characters, else each on its own.
bool ReadAmountPair(const char* line, unsigned first, unsigned middle, unsigned end, Currency* amounts) {
    const unsigned lengthA = middle - first;
    const unsigned lengthB = end - middle - 1;
    if (((lengthA - 1) | (lengthB - 1)) >= 8) {
        return ReadAnyAmount(line, first, middle, amounts[0]) && ReadAnyAmount(line, middle + 1, end, amounts[1]);
    }
    std::uint64_t a;
    std::uint64_t b;
    std::memcpy(&a, line + middle - 8, sizeof a);
    std::memcpy(&b, line + end - 8, sizeof b);
    const __m128i digits =
        _mm_and_si128(_mm_xor_si128(Pair(a, b), _mm_set1_epi8('0')), Pair(kLastBytes[lengthA], kLastBytes[lengthB]));
    if (!AllDigits(digits)) return ReadPairWithPoint(digits, lengthA, lengthB, amounts);
    StoreScaledPair(digits, _mm_set1_epi64x(Currency::kScale), amounts);
    return true;
}

}  // namespace

std::size_t ReadWidePlainRow(const char* line, PlainRowMonth& month, PlainSeriesRow& row) {
    const LineMarks marks = MarkLine(line);
    if (marks.lineFeeds == 0) return 0;
    const auto lineFeed = static_cast<unsigned>(std::countr_zero(marks.lineFeeds));
    const std::uint64_t inLine = (std::uint64_t{1} << lineFeed) - 1;
    std::uint64_t tabs = marks.tabs & inLine;
    // The date and its TAB, the first of the line.
    if ((tabs & 0x7FF) != 0x400 || !ReadDate(line, month, row.date)) return 0;
    tabs &= tabs - 1;
    // Amount c runs from after bounds[c] to bounds[c + 1]: the TABs, then the
    // sixth amount's end.
    std::array<unsigned, 7> bounds{10};
#pragma GCC unroll 5
    for (std::size_t c = 1; c < 6; ++c) {
        if (tabs == 0) return 0;
        bounds[c] = static_cast<unsigned>(std::countr_zero(tabs));
        tabs &= tabs - 1;
    }
    // The sixth amount ends the line, before its CR if any, or is followed by
    // further columns, which must be ASCII as the reader's other way decodes
    // any other line.
    bounds[6] = lineFeed - (line[lineFeed - 1] == '\r' ? 1 : 0);
    std::size_t columns = 7;
    if (tabs != 0) {
        if ((NonAsciiBytes(line) & inLine) != 0) return 0;
        bounds[6] = static_cast<unsigned>(std::countr_zero(tabs));
        columns += static_cast<std::size_t>(std::popcount(tabs));
    }
#pragma GCC unroll 3
    for (std::size_t c = 0; c < 6; c += 2) {
        if (!ReadAmountPair(line, bounds[c] + 1, bounds[c + 1], bounds[c + 2], &row.values[c])) return 0;
    }
    row.columnCount = columns;
    return lineFeed + 1;
}

}  // namespace marketdata
