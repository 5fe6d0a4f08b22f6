/*
 * Checks a text byte by byte against the name-part rules and raises a TrappedError when the check
 * fails.
 */
#include "common/files/name_part.h"

#include <algorithm>

#include "common/logs/logs.h"
#include "platform/trapped_error.h"

namespace common {

bool IsSafeNamePart(std::string_view text) {
    if (text.empty() || text == "." || text == "..") return false;
    constexpr std::string_view kRefused = "/\\?#&=%+";
    return std::none_of(text.begin(), text.end(), [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so multibyte CP932 or UTF-8 text is kept. 0x7F is refused along
        // with the bytes below 0x20.
        return byte < 0x20 || byte == 0x7F || kRefused.find(c) != std::string_view::npos;
    });
}

void RequireSafeNamePart(std::string_view text, const std::string& source) {
    if (IsSafeNamePart(text)) return;
    constexpr long kBadFileName = platform::error_number::kBadFileName;
    throw platform::TrappedError(kBadFileName,
                                 platform::StandardErrorDescription(kBadFileName) + "　" + ShownInLog(text), source);
}

}  // namespace common
