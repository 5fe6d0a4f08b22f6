#include "platform/text/edited_text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"

namespace platform {
namespace {

std::string Cp932(const std::string& text) { return ToCp932(text).bytes; }

TEST(EditedTextEncoding, JapaneseTextScore) {
    const struct {
        std::string text;  // in UTF-8, scored in CP932
        long score;
    } cases[] = {
        {"あア", 4},              // kana
        {"株価", 2},              // kanji of the first level
        {"鬘", 0},                // of the second level
        {"、。・ー「」【】", 8},  // punctuation of Japanese text
        {"´¨±", 0},               // Latin-1 signs of the same row
        {"①Ⅰ髙", 0},              // NEC row 13, IBM extension
        {"ｱｲｳﾟ", 0},              // half-width katakana
        {"A1?", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(JapaneseTextScore(Cp932(c.text)), c.score) << c.text;
    EXPECT_EQ(JapaneseTextScore("\x82"), 0);  // a lead byte at the end
}

TEST(EditedTextEncoding, Rule) {
    using enum EditedTextEncoding;
    const struct {
        const char* label;
        std::string bytes;
        EditedTextEncoding encoding;
    } cases[] = {
        {"ASCII alone", "MirControl_Common_ListMax=500\r\n", kCp932},
        {"CP932 only", Cp932("業種\r\n水産・農林業\r\n"), kCp932},
        {"UTF-8 only", "株価ナビ・テストポータル\n", kUtf8},
        {"neither", "a=\xFF\xFE\r\n", kNeither},
        {"the mark, ASCII alone",
         "\xEF\xBB\xBF"
         "100\t199\t10\t1\r\n",
         kUtf8},
        {"the mark, Japanese",
         "\xEF\xBB\xBF"
         "業種\r\n",
         kUtf8},
        {"the mark before bytes that are no UTF-8", "\xEF\xBB\xBF" + Cp932("業種"), kNeither},
        // CP932 the program writes that is valid UTF-8 too.
        {"half-width katakana that read as a Greek letter", "MirControl_HpGet_ListBrand=\xCD\xB1\r\n", kCp932},
        {"half-width katakana that read as a Latin letter", Cp932("ﾃｩ\r\n"), kCp932},
        {"kanji that read as a kanji and a letter", "\xE9\xA1\x98\x41", kCp932},
        // UTF-8 Japanese that is valid CP932 too, as a Linux editor saves it.
        {"UTF-8 kanji", "業種\n水産・農林業\n", kUtf8},
        {"UTF-8 kanji, CR LF", "MirControl_HpGet_ListBrand=日本\r\n", kUtf8},
        {"UTF-8 kana and kanji", "ろあ法則\n前へ\n", kUtf8},
        {"UTF-8 whose CP932 reading is no form the program writes", "\xED\x81\xAC", kUtf8},
        // Two kanji that read as CP932 kana and kanji as well: a tie stays CP932.
        {"a tie", "時刻", kCp932},
    };
    for (const auto& c : cases) EXPECT_EQ(GuessEditedTextEncoding(c.bytes), c.encoding) << c.label;
}

}  // namespace
}  // namespace platform
