#include "platform/text/edited_text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"

namespace platform {
namespace {

std::string Cp932(const std::string& text) { return ToCp932(text).bytes; }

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
        // UTF-8 Japanese that is valid CP932 too, as a Linux editor saves it.
        {"UTF-8 kanji", "業種\n水産・農林業\n", kUtf8},
        {"UTF-8 kanji, CR LF", "MirControl_HpGet_ListBrand=日本\r\n", kUtf8},
        {"UTF-8 kana and kanji", "ろあ法則\n前へ\n", kUtf8},
        // Two kanji whose CP932 reading is kanji as well: a tie is UTF-8.
        {"a tie", "名前", kUtf8},
        {"another tie", "時刻", kUtf8},
        // CP932 that is valid UTF-8 too is UTF-8 here: the program reads what
        // it wrote by what it remembers, without this rule.
        {"half-width katakana that read as a Greek letter", "MirControl_HpGet_ListBrand=\xCD\xB1\r\n", kUtf8},
    };
    for (const auto& c : cases) EXPECT_EQ(GuessEditedTextEncoding(c.bytes), c.encoding) << c.label;
}

}  // namespace
}  // namespace platform
