#pragma once
#include <cstdint>
#include <cstring>

#include "platform/text/byte_words.h"

namespace marketdata {

// The pieces the readers of plain series rows share.

inline unsigned DigitValue(char c) { return static_cast<unsigned>(c - '0'); }

// The year and month of a date "yyyy/mm/..." at `p`, when those seven
// characters are digits and slashes.
inline bool ReadYearMonth(const char* p, int& year, int& month) {
    if (p[4] != '/' || p[7] != '/') return false;
    for (const int i : {0, 1, 2, 3, 5, 6}) {
        if (DigitValue(p[i]) > 9) return false;
    }
    year =
        static_cast<int>(((DigitValue(p[0]) * 10 + DigitValue(p[1])) * 10 + DigitValue(p[2])) * 10 + DigitValue(p[3]));
    month = static_cast<int>(DigitValue(p[5]) * 10 + DigitValue(p[6]));
    return true;
}

// Eight characters looked at as one word, each byte holding its character
// less '0', so a digit byte holds its value; the first character lies in the
// lowest byte.
inline std::uint64_t DigitWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word ^ (platform::kByteOnes * '0');
}

// The high bit of each byte of a digit word above 9, at least: a carry out
// of a byte of 0x8A or more may mark the ones after it too, but never the one
// before.
constexpr std::uint64_t NonDigitBytes(std::uint64_t digits) {
    return ((digits + platform::kByteOnes * 0x76) | digits) & (platform::kByteOnes * 0x80);
}

// The number eight digit bytes spell, combined in pairs, fours and eights, so
// a number costs no branch per digit. Bytes of 0 before the first digit read
// as leading zeros.
constexpr std::uint32_t EightDigitsValue(std::uint64_t digits) {
    std::uint64_t v = digits * 10 + (digits >> 8);
    constexpr std::uint64_t kPairs = 0x000000FF000000FFULL;
    v = ((v & kPairs) * (100 + (1000000ULL << 32)) + ((v >> 16) & kPairs) * (1 + (10000ULL << 32))) >> 32;
    return static_cast<std::uint32_t>(v);
}

}  // namespace marketdata
