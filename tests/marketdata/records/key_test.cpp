/*
 * Tests the fixed-width Key record: InitKey, KeyFromFields reading tab-split fields, KeyToLine
 * writing the padded key line, NextField, and CdmKeyString's identity text. Values are padded or
 * cut to each field's width by character count, and a cut is written to the error log. Reading
 * past the last field raises error number 9.
 */
#include "marketdata/records/key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "platform/text/cp932.h"
#include "platform/text/utf8_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"
#include "tests/support/trapped.h"

namespace {

using marketdata::Key;

TEST(Key, BlankKeyLineHasItsTabsAtTheKeyColumns) {
    testsupport::ProgramFolder folder;
    Key key;
    marketdata::InitKey("", "", "", "", key);
    // Prefilled, so the size check shows that KeyToLine replaces the text rather than appending to
    // it.
    std::string line = "left over";
    marketdata::KeyToLine(key, line);
    ASSERT_EQ(line.size(), marketdata::kKeyLineLength);
    // A tab follows each field. Market width 3 puts the first at column 4, and 4-wide fields put
    // the next ten at 9 to 54. The 20-wide code ends at 74, giving a tab at 75, and the date at 80
    // to 89 leaves one at 90.
    const std::vector<std::size_t> tabColumns{4, 9, 14, 19, 24, 29, 34, 39, 44, 49, 54, 75, 77, 79, 90};
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            found.push_back(i + 1);
        } else {
            EXPECT_EQ(line[i], ' ') << "column " << i + 1;
        }
    }
    EXPECT_EQ(found, tabColumns);
}

TEST(Key, InitKeySetsTheFourValuesAndBlanksTheRest) {
    testsupport::ProgramFolder folder;
    Key key;
    // Values set before InitKey are blanked, not kept.
    key.CorpCode = "7203";
    key.Flag1 = "1";
    marketdata::InitKey("JPN", "A", "1000", "0050", key);
    EXPECT_EQ(key.Market, "JPN");
    // "A" is padded to Code1's width of 4.
    EXPECT_EQ(key.Code1, "A   ");
    EXPECT_EQ(key.Category, "1000");
    EXPECT_EQ(key.IndCode0020, "0050");
    EXPECT_EQ(key.CorpCode, std::string(20, ' '));
    EXPECT_EQ(key.Flag1, " ");
}

// Fields of a key line: two-character market, a 25-character code.
std::string SampleLine() {
    // Sixteen key fields followed by "next", which the key must not consume.
    return "JP\tC1\t1000\t0050\t\t\t\t\t\t\t\t1234567890123456789012345\t1\t\t2024/03/01\t09:15:00\tnext";
}

TEST(Key, FieldsAreFittedToTheirWidthsFromEitherArrayForm) {
    testsupport::ProgramFolder folder;
    const std::string line = SampleLine();
    const std::vector<std::string_view> pieces = marketdata::SplitTabs(line);

    Key fromSplit;
    long position = 0;
    marketdata::KeyFromFields(pieces, position, fromSplit);
    // KeyFromFields consumed 16 fields from the 0-based split, leaving position on "next".
    EXPECT_EQ(position, 16);
    EXPECT_EQ(marketdata::NextField(pieces, position), "next");

    Key fromArray;
    const std::vector<std::string_view> array = marketdata::FieldsToArray(pieces);
    // FieldsToArray's form is read from 1, so the same 16 fields end at 17.
    position = 1;
    marketdata::KeyFromFields(array, position, fromArray);
    EXPECT_EQ(position, 17);

    for (const Key* key : {&fromSplit, &fromArray}) {
        EXPECT_EQ(key->Market, "JP ");
        // The 25-character code is cut to 20, and the empty Flag2 is padded to one blank.
        EXPECT_EQ(key->CorpCode, "12345678901234567890");
        EXPECT_EQ(key->Flag2, " ");
        EXPECT_EQ(key->UpdateTime, "09:15:00");
    }
    std::string back;
    marketdata::KeyToLine(fromSplit, back);
    // KeyToLine writes the 16 key fields only, so "next" is absent.
    EXPECT_EQ(back,
              "JP \tC1  \t1000\t0050\t    \t    \t    \t    \t    \t    \t    \t12345678901234567890\t1\t \t"
              "2024/03/01\t09:15:00");
}

TEST(Key, NonAsciiValuesAreCutAndPaddedOnCharacterBoundariesAndTheCutIsLogged) {
    testsupport::ProgramFolder folder;
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(0, 0, env);
    const std::string longCode = "日本語の銘柄コードが二十文字を超えています";  // 21 characters
    const std::string line = "日本\t\t1000\t\t\t\t\t\t\t\t\t" + longCode + "\t\t\t\t";
    Key key;
    long position = 0;
    marketdata::KeyFromFields(marketdata::SplitTabs(line), position, key);
    // Width is counted in characters: the two-character 日本 gets one blank to reach 3.
    EXPECT_EQ(key.Market, "日本 ");
    EXPECT_EQ(key.CorpCode, platform::LeftChars(longCode, 20));

    const std::string log = platform::FromCp932(testsupport::ReadBytes(common::State().errorLogPath)).text;
    // The cut value is logged in full, after the field name and its width.
    EXPECT_NE(log.find("CorpCode(20)=" + longCode), std::string::npos) << log;
    EXPECT_EQ(log.find("Market"), std::string::npos) << "a padded value is no cut";
}

TEST(Key, NextFieldPastTheLastFieldIsSubscriptOutOfRange) {
    const std::vector<std::string_view> pieces = marketdata::SplitTabs("a\tb");
    long position = 2;
    // The line has two fields, so position 2 is past its end in the 0-based form.
    EXPECT_EQ(testsupport::ErrorNumberOf([&] { marketdata::NextField(pieces, position); }), 9);
    Key key;
    position = 0;
    // A two-field line is too short for a key and raises the same error.
    EXPECT_EQ(testsupport::ErrorNumberOf([&] { marketdata::KeyFromFields(pieces, position, key); }), 9);
}

TEST(Key, IdentityIsMarketCategoryAndCodeAtFullWidth) {
    Key key;
    marketdata::InitKey("JPN", "", "1000", "", key);
    key.CorpCode = "7203";
    std::string identity = "old";
    marketdata::CdmKeyString(key, identity);
    // 3 market characters plus 4 category characters plus the code padded to 20 make 27; the
    // earlier "old" is replaced.
    EXPECT_EQ(identity, "JPN10007203" + std::string(16, ' '));
    EXPECT_EQ(identity.size(), marketdata::kKeyIdentityLength);
}

}  // namespace
