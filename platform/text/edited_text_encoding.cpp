#include "platform/text/edited_text_encoding.h"

#include "platform/text/cp932.h"
#include "platform/text/utf8_text.h"

namespace platform {

namespace {

// The JIS row (1-94) of a double-byte CP932 character; 0 for the lead bytes
// past the JIS rows (the extensions and the user-defined area).
int JisRow(unsigned char lead, unsigned char trail) {
    int pair = 0;  // which pair of rows the lead byte stands for
    if (lead >= 0x81 && lead <= 0x9F) {
        pair = lead - 0x81;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        pair = lead - 0xC1;
    } else {
        return 0;
    }
    return pair * 2 + 1 + (trail >= 0x9F ? 1 : 0);
}

int CharacterScore(unsigned char lead, unsigned char trail) {
    const int row = JisRow(lead, trail);
    if (row == 4 || row == 5) return 2;    // hiragana, katakana
    if (row >= 16 && row <= 47) return 1;  // kanji of the first level
    // 、。・ー「」（）【】 and the like; ´ and ¨ among them are Latin.
    if (row == 1 && trail >= 0x41 && trail <= 0x7A && trail != 0x4C && trail != 0x4E) return 1;
    return 0;
}

}  // namespace

long JapaneseTextScore(std::string_view cp932) {
    long score = 0;
    for (std::size_t i = 0; i < cp932.size();) {
        const auto lead = static_cast<unsigned char>(cp932[i]);
        if (Cp932CharBytes(lead) == 1 || i + 1 == cp932.size()) {
            ++i;
            continue;
        }
        score += CharacterScore(lead, static_cast<unsigned char>(cp932[i + 1]));
        i += 2;
    }
    return score;
}

EditedTextEncoding GuessEditedTextEncoding(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) {
        return IsValidUtf8(bytes.substr(kUtf8Mark.size())) ? EditedTextEncoding::kUtf8 : EditedTextEncoding::kNeither;
    }
    if (IsAscii(bytes)) return EditedTextEncoding::kCp932;
    const DecodeResult cp932 = FromCp932(bytes);
    const bool utf8 = IsValidUtf8(bytes);
    if (cp932.invalid > 0) return utf8 ? EditedTextEncoding::kUtf8 : EditedTextEncoding::kNeither;
    if (!utf8) return EditedTextEncoding::kCp932;
    // Valid both ways: the rule's fourth step.
    if (ToCp932(cp932.text).bytes != bytes) return EditedTextEncoding::kUtf8;
    const EncodeResult fromUtf8 = ToCp932(bytes);
    const long utf8Score = JapaneseTextScore(fromUtf8.bytes) - static_cast<long>(fromUtf8.unmappable);
    return utf8Score > JapaneseTextScore(bytes) ? EditedTextEncoding::kUtf8 : EditedTextEncoding::kCp932;
}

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
