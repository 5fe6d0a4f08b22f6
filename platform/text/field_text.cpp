#include "platform/text/field_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/text/byte_words.h"

namespace platform {

namespace {

// The C1 controls are C2 80 to C2 9F in UTF-8, so a C2 byte only may start one.
constexpr unsigned char kC1Lead = 0xC2;

bool MayStartControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || byte == kC1Lead;
}

// Whether any of the eight bytes may start a control character; exact,
// since every byte below 0x20 shows as a byte whose high bit is clear and
// whose bits 5 and 6 are clear too.
bool WordMayStartControl(std::uint64_t word) {
    constexpr std::uint64_t kBits567 = kByteOnes * 0xE0;
    return (ZeroBytes(word & kBits567) | BytesEqualTo(word, 0x7F) | BytesEqualTo(word, static_cast<char>(kC1Lead))) !=
           0;
}

// The first byte from `at` on that may start a control character, eight
// bytes at a time where eight remain: most field texts hold none.
std::size_t NextMayStartControl(std::string_view text, std::size_t at) {
    for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
        std::memcpy(&word, text.data() + at, sizeof word);
        if (WordMayStartControl(word)) break;
    }
    while (at < text.size() && !MayStartControl(text[at])) ++at;
    return at;
}

// The byte length of the control character at `at`, a byte that may start
// one; 0 when it starts none.
std::size_t ControlLength(std::string_view text, std::size_t at) {
    if (static_cast<unsigned char>(text[at]) != kC1Lead) return 1;
    if (at + 1 == text.size()) return 0;
    const auto next = static_cast<unsigned char>(text[at + 1]);
    return next >= 0x80 && next <= 0x9F ? 2 : 0;
}

}  // namespace

void AppendFieldText(std::string& line, std::string_view text) {
    if (text.empty()) return;  // most fields of a record line
    std::size_t from = 0;      // the first byte not yet appended
    for (std::size_t at = 0;;) {
        at = NextMayStartControl(text, at);
        if (at == text.size()) break;
        const std::size_t length = ControlLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        line.append(text.substr(from, at - from));
        line += ' ';
        at += length;
        from = at;
    }
    line.append(text.substr(from));
}

}  // namespace platform
