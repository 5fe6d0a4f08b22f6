/*
 * Pins the (start column, length) fields of the three key layouts, read back through FieldsOf. It
 * also checks that CFCPIR0M merges a .tmp work file into its .txt file, in key order.
 */
#include "marketdata/records/key_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/files/file_registry.h"
#include "marketdata/records/company_file_recovery.h"
#include "platform/text/utf8_text.h"
#include "tests/common/files/line_files_fixture.h"

namespace {

using Fields = std::vector<std::pair<long, long>>;

Fields FieldsOf(const common::SortKeyRec& keys) {
    Fields fields;
    // KeyStart and KeyLength are read from index 1 to KeyCount; index 0 is never read.
    for (long j = 1; j <= keys.KeyCount; ++j) {
        fields.emplace_back(keys.KeyStart[static_cast<std::size_t>(j)], keys.KeyLength[static_cast<std::size_t>(j)]);
    }
    return fields;
}

// The (column, length) pairs of the key line that the sorts and merges of the
// master and list files have always used.
TEST(KeyLayout, ColumnsAndLengthsOfTheKeyLine) {
    common::SortKeyRec keys;
    marketdata::SetKeyLayout6(keys);
    EXPECT_EQ(FieldsOf(keys), (Fields{{1, 3}, {10, 4}, {25, 4}, {30, 4}, {35, 4}, {55, 20}}));
    marketdata::SetKeyLayout4(keys);
    EXPECT_EQ(FieldsOf(keys), (Fields{{1, 3}, {10, 4}, {35, 4}, {55, 20}}));
    marketdata::SetKeyLayout3(keys);
    EXPECT_EQ(FieldsOf(keys), (Fields{{1, 3}, {10, 4}, {55, 20}}));
}

using CompanyFileRecovery = testsupport::LineFilesTest;

TEST_F(CompanyFileRecovery, MergesTheWorkLinesInCompanyOrder) {
    // Market (1, 3), category (10, 4), company code (55, 20).
    const auto line = [](const std::string& market, const std::string& category, const std::string& code,
                         const std::string& name) {
        // Padding the market to 9 characters and the category to 45 puts the category at column 10
        // and the code at column 55. These match the first, second and last fields of
        // SetKeyLayout6.
        return platform::PadRightChars(market, 9) + platform::PadRightChars(category, 45) +
               platform::PadRightChars(code, 20) + "\t" + name;
    };
    const std::string base = common::CFFIL02M({1007, 1, 2, "", ""}, env_);
    Write(base + ".txt", {line("JPN", "0010", "1001", "旧一"), line("JPN", "0010", "1003", "旧三")});
    Write(base + ".tmp", {line("JPN", "0020", "1000", "新零"), line("JPN", "0010", "1002", "新二"),
                          line("CHN", "0010", "1001", "中一"), line("JPN", "0010", "1001", "新一")});
    common::MSGRec msg;
    marketdata::CFCPIR0M(1007, 1, 2, "", "", "", env_, msg);
    // The result holds both files' lines sorted by key, with CHN ahead of JPN. For the key JPN
    // 0010 1001 only the .tmp line, 新一, remains, and 旧一 is gone.
    EXPECT_EQ(Read(base + ".txt"), (Lines{line("CHN", "0010", "1001", "中一"), line("JPN", "0010", "1001", "新一"),
                                          line("JPN", "0010", "1002", "新二"), line("JPN", "0010", "1003", "旧三"),
                                          line("JPN", "0020", "1000", "新零")}));
    // The work file no longer exists after the merge.
    EXPECT_FALSE(Exists(base + ".tmp"));
}

}  // namespace
