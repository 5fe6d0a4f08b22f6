// The rule for texts written as fields of tab-separated lines.
#include "platform/text/field_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(FieldText, ControlCharactersBecomeBlanksAndNothingElseChanges) {
    const struct {
        std::string text;
        std::string appended;
    } cases[] = {
        {"", ""},
        {"東京都 千代田区", "東京都 千代田区"},
        {"104\t*", "104 *"},
        {"90\n2024/01/01\r", "90 2024/01/01 "},
        {"a\0b\x01\x1F\x7F"s, "a b   "},
        {"\xC2\x80x\xC2\x9F", " x "},    // C1 controls, two bytes each
        {"©\xC2\xA0末", "©\xC2\xA0末"},  // other characters led by C2 stay
        {"end\xC2", "end\xC2"},          // a lone lead byte is no control
    };
    for (const auto& c : cases) {
        std::string line = "head\t";
        platform::AppendFieldText(line, c.text);
        EXPECT_EQ(line, "head\t" + c.appended) << c.text;
    }
}

// Every byte value at every place of a text longer than the eight bytes
// looked at together: only the controls change.
TEST(FieldText, EveryByteAtEveryPlace) {
    for (int byte = 0; byte < 256; ++byte) {
        const bool control = byte < 0x20 || byte == 0x7F;
        for (std::size_t at = 0; at < 20; ++at) {
            std::string text(20, 'a');
            text[at] = static_cast<char>(byte);
            std::string expected = text;
            if (control) expected[at] = ' ';
            std::string line;
            platform::AppendFieldText(line, text);
            ASSERT_EQ(line, expected) << byte << " at " << at;
            // A C1 control there too, led by C2.
            text.insert(at, "\xC2\x85");
            expected.insert(at, " ");
            line.clear();
            platform::AppendFieldText(line, text);
            ASSERT_EQ(line, expected) << byte << " after C1 at " << at;
        }
    }
}

}  // namespace
