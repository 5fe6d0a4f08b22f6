#include "common/files/name_part.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/trapped.h"

namespace {

// A code may name a file and fill an address only when it can do neither
// elsewhere: no other folder, no other file of the stock, no other query.
TEST(NamePart, RefusesWhatLeavesItsFolderOrItsValue) {
    for (const char* safe : {"7203", "BRK.B", "BF-B", "^ZCI", "^00700", "...", "A B", "銘柄"}) {
        EXPECT_TRUE(common::IsSafeNamePart(safe)) << safe;
    }
    for (const char* refused : {"", ".", "..", "a/b", "../../x", "/", "a\\b", "AB&s=1", "A?B", "A#B", "A=B", "A%2F",
                                "A+B", "A\tB", "A\rB", "A\nB", "A\x7F"}) {
        EXPECT_FALSE(common::IsSafeNamePart(refused)) << refused;
    }
    EXPECT_FALSE(common::IsSafeNamePart(std::string("AB\0C", 4)));

    EXPECT_EQ(testsupport::ErrorNumberOf([] { common::RequireSafeNamePart("a/b", "test"); }), 52);
    EXPECT_EQ(testsupport::ErrorNumberOf([] { common::RequireSafeNamePart("BRK.B", "test"); }), 0);
}

}  // namespace
