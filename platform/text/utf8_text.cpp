/*
 * Holds UTF-8 text helpers that count, cut and pad by characters, by CP932 byte width, and split
 * and trim by bytes. They all step through text with NextCodePoint, which moves one byte past an
 * invalid sequence, so every invalid byte counts as one character. The CP932 width helpers encode
 * the whole text once with ToCp932 and walk it beside the UTF-8. The ASCII test and the splitter
 * read eight bytes at a time and finish the tail byte by byte.
 */
#include "platform/text/utf8_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/text/ascii.h"
#include "platform/text/byte_words.h"
#include "platform/text/cp932.h"

namespace platform {
namespace {

// NextCodePoint reports this for invalid bytes and at the end, and AppendUtf8 writes it for
// surrogates and values beyond U+10FFFF.
constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kBlanks = " \t\r\n";

// Byte position `n` characters after `pos`, or the end.
std::size_t SkipChars(std::string_view text, std::size_t pos, std::size_t n) {
    // Stops at the end when fewer than n characters remain.
    char32_t cp;
    for (; n > 0 && pos < text.size(); --n) {
        NextCodePoint(text, pos, cp);
    }
    return pos;
}

std::string Repeat(char32_t fill, std::size_t n) {
    std::string out;
    for (; n > 0; --n) {
        AppendUtf8(out, fill);
    }
    return out;
}

// The width is counted in characters: longer text is cut to width characters, and shorter text is
// filled with `fill`, e.g. "ab", width 4, fill '*', onLeft gives "**ab".
std::string PadChars(std::string_view text, std::size_t width, char32_t fill, bool onLeft) {
    // Fixed-width fields mostly hold ASCII at their width already.
    if (text.size() == width && IsAscii(text)) return std::string(text);
    const std::size_t count = CharCount(text);
    if (count >= width) {
        return std::string(text.substr(0, SkipChars(text, 0, width)));
    }
    const std::string padding = Repeat(fill, width - count);
    return onLeft ? padding + std::string(text) : std::string(text) + padding;
}

struct Cp932Cut {
    std::size_t end;    // bytes of the UTF-8 prefix kept
    std::size_t bytes;  // its size in CP932
};

// Gives the longest UTF-8 prefix whose CP932 form fits in maxBytes. For "aあb" with maxBytes 2, the
// encoding 61 82 A0 62 is too long, 'a' fits with 1 byte, and the 2-byte あ would make 3, so the
// result is {1, 1}.
Cp932Cut CutForCp932(std::string_view utf8, std::size_t maxBytes) {
    const std::string encoded = ToCp932(utf8).bytes;
    if (encoded.size() <= maxBytes) {
        return {utf8.size(), encoded.size()};
    }
    // Every character, and every invalid byte, becomes exactly one CP932
    // character, so both texts can be walked side by side.
    Cp932Cut cut{0, 0};
    char32_t cp;
    for (;;) {
        // cut.bytes never reaches encoded.size() here, because the encoding is longer than
        // maxBytes and the loop returns before passing it.
        const std::size_t len = Cp932CharBytes(static_cast<unsigned char>(encoded[cut.bytes]));
        if (cut.bytes + len > maxBytes) {
            return cut;
        }
        cut.bytes += len;
        NextCodePoint(utf8, cut.end, cp);
    }
}

}  // namespace

// On an invalid, truncated, overlong or surrogate sequence, it advances one byte and returns
// false. At the end, it returns false without moving. In both cases cp is U+FFFD.
bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& cp) {
    cp = kReplacement;
    if (pos >= text.size()) {
        return false;
    }
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) {
        cp = lead;
        ++pos;
        return true;
    }
    std::size_t len = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        len = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, value = lead & 0x07, smallest = 0x10000;
    }
    // The length check comes before any continuation byte is read.
    bool ok = len > 0 && text.size() - pos >= len;
    for (std::size_t i = 1; ok && i < len; ++i) {
        const unsigned char next = byteAt(pos + i);
        ok = (next & 0xC0) == 0x80;
        value = (value << 6) | (next & 0x3F);
    }
    // smallest rejects overlong forms: C0 80 decodes to 0, below 0x80.
    ok = ok && value >= smallest && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    if (!ok) {
        ++pos;
        return false;
    }
    cp = value;
    pos += len;
    return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = kReplacement;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // Traced example: U+1F600 becomes F0 9F 98 80.
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsAscii(std::string_view text) {
    // Eight bytes at a time where eight remain: the texts of a record file are
    // many and mostly ASCII.
    std::size_t at = 0;
    for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
        std::memcpy(&word, text.data() + at, sizeof word);
        // Set when any of the eight bytes has its high bit set.
        if (word & (kByteOnes * 0x80)) return false;
    }
    for (; at < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
    }
    return true;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    char32_t cp;
    while (pos < text.size()) {
        if (!NextCodePoint(text, pos, cp)) return false;
    }
    return true;
}

// Each invalid byte adds one to the count.
std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    char32_t cp;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        NextCodePoint(text, pos, cp);
    }
    return count;
}

std::string LeftChars(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, SkipChars(text, 0, n)));
}

std::string RightChars(std::string_view text, std::size_t n) {
    const std::size_t count = CharCount(text);
    // For "abcde" with n 2, it skips 3 characters and returns "de".
    return std::string(text.substr(n >= count ? 0 : SkipChars(text, 0, count - n)));
}

// The start is 1-based. Without n, the slice runs to the end. A start past the end gives an empty
// string, because SkipChars stops at the end.
std::string MidChars(std::string_view text, std::size_t start1, std::optional<std::size_t> n) {
    if (start1 == 0) {
        throw std::invalid_argument("MidChars: the first character is 1");
    }
    const std::size_t begin = SkipChars(text, 0, start1 - 1);
    const std::size_t end = n ? SkipChars(text, begin, *n) : text.size();
    return std::string(text.substr(begin, end - begin));
}

std::string PadRightChars(std::string_view text, std::size_t width, char32_t fill) {
    return PadChars(text, width, fill, false);
}

std::string PadLeftChars(std::string_view text, std::size_t width, char32_t fill) {
    return PadChars(text, width, fill, true);
}

std::string CutToCp932Bytes(std::string_view utf8, std::size_t maxBytes) {
    return std::string(utf8.substr(0, CutForCp932(utf8, maxBytes).end));
}

// Pads with blanks until the CP932 size equals width. A double-byte character that would cross the
// width is left out and its place filled, e.g. "aあb", width 2 gives "a ".
std::string PadToCp932Bytes(std::string_view utf8, std::size_t width) {
    const Cp932Cut cut = CutForCp932(utf8, width);
    std::string out(utf8.substr(0, cut.end));
    out.append(width - cut.bytes, ' ');
    return out;
}

// Texts of different lengths are never equal.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string TrimBlanks(std::string_view text) { return std::string(TrimmedBlanks(text)); }

std::string_view TrimmedBlanks(std::string_view text) {
    // The bytes of kBlanks, tested in place: most texts have no blank at
    // either end, which two tests then tell.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t first = 0;
    while (first < text.size() && blank(text[first])) ++first;
    std::size_t end = text.size();
    while (end > first && blank(text[end - 1])) --end;
    return text.substr(first, end - first);
}

std::string TrimLeft(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// A text of blanks only gives npos and so an empty string.
std::string TrimRight(std::string_view text) {
    const std::size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    // Record lines have hundreds of mostly short fields: one counting pass
    // sizes the result, where the vector's regrowth would cost more.
    std::vector<std::string_view> pieces;
    // n separators make n + 1 pieces.
    pieces.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), separator)) + 1);
    AppendSplitAt(text, separator, pieces);
    return pieces;
}

// Empty text gives one empty piece, and adjacent separators give empty pieces, e.g. "a\t\tb" gives
// "a", "", "b". The views point into `text`.
void AppendSplitAt(std::string_view text, char separator, std::vector<std::string_view>& pieces) {
    // The separators are found eight bytes at a time, where a search call per
    // field would cost more than the cutting.
    const char* start = text.data();
    const char* const end = start + text.size();
    const auto cutAt = [&](const char* at) {
        pieces.emplace_back(start, static_cast<std::size_t>(at - start));
        start = at + 1;
    };
    const char* p = start;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        for (std::uint64_t marks = BytesEqualTo(word, separator); marks != 0; marks &= marks - 1) {
            // countr_zero over 8 turns the lowest mark into its byte's offset in the word, and
            // clearing the lowest set bit moves on to the next mark.
            cutAt(p + std::countr_zero(marks) / 8);
        }
    }
    for (; p != end; ++p) {
        if (*p == separator) cutAt(p);
    }
    // This is the piece after the last separator, which is empty when the text ends in one.
    pieces.emplace_back(start, static_cast<std::size_t>(end - start));
}

}  // namespace platform
