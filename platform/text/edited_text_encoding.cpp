/*
 * Decides which encoding a user-edited file's bytes are in and spots characters no editor writes.
 * The encoding test runs from cheapest to costliest, ASCII before UTF-8, so an all-ASCII file gets
 * kCp932.
 */
#include "platform/text/edited_text_encoding.h"

#include "platform/text/cp932.h"
#include "platform/text/utf8_text.h"

namespace platform {

EditedTextEncoding GuessEditedTextEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) {
        // Only the bytes after the mark are checked, so a mark followed by nothing is kUtf8.
        return IsValidUtf8(bytes.substr(kUtf8Mark.size())) ? EditedTextEncoding::kUtf8 : EditedTextEncoding::kNeither;
    }
    if (IsAscii(bytes)) return EditedTextEncoding::kCp932;
    if (IsValidUtf8(bytes)) return EditedTextEncoding::kUtf8;
    return FromCp932(bytes).invalid > 0 ? EditedTextEncoding::kNeither : EditedTextEncoding::kCp932;
}

// An invalid byte leaves cp at U+FFFD, which neither test matches. The mask matches the last two
// code points of each plane, e.g. U+1FFFF & 0xFFFE = 0xFFFE.
bool HoldsNoTextCharacter(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        NextCodePoint(utf8, pos, cp);
        const bool privateUse = (cp >= 0xE000 && cp <= 0xF8FF) || cp >= 0xF0000;
        const bool noCharacter = (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
        if (privateUse || noCharacter) return true;
    }
    return false;
}

}  // namespace platform
