#pragma once
// The small tests and changes of ASCII characters: codes, tags, keys and
// file names are compared by them, whatever the locale says of a byte.
#include <string>
#include <string_view>

namespace platform {

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLowerCase(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiLetter(char c) { return IsAsciiUpper(c) || IsAsciiLowerCase(c); }
constexpr bool IsAsciiAlnum(char c) { return IsAsciiDigit(c) || IsAsciiLetter(c); }

// A-Z as a-z, every other byte as it is.
constexpr char AsciiLower(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
// a-z as A-Z, every other byte as it is.
constexpr char AsciiUpper(char c) { return IsAsciiLowerCase(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The text with a-z as A-Z.
inline std::string AsciiUpperText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = AsciiUpper(c);
    return upper;
}

// Whether the text is one or more of 0-9 and nothing else.
constexpr bool IsAsciiDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (!IsAsciiDigit(c)) return false;
    }
    return true;
}

}  // namespace platform
