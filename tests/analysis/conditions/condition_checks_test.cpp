/*
 * Tests the condition boxes: the warning each box gives for a typed text, the minimum warning
 * written in full-width digits, the order the boxes are checked in, and that storing writes the
 * setting only when the text passes. Box finds a box by its objectName in ConditionBoxes() and
 * throws std::invalid_argument for an unknown name, so a misspelt case fails loudly instead of
 * testing another box.
 */
#include "analysis/conditions/condition_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "common/settings/settings.h"
#include "tests/support/program_folder.h"

namespace {

constexpr const char* kEnterNumber = "数値を入力してください。　";
constexpr const char* kZeroOrMore = "０以上の数値を入力してください。　";
constexpr const char* kTwoOrMore = "２以上の数値を入力してください。　";

const analysis::ConditionBox& Box(const std::string& name) {
    for (const analysis::ConditionBox& box : analysis::ConditionBoxes()) {
        if (name == box.objectName) return box;
    }
    throw std::invalid_argument(name);
}

// Each case gives a box, a typed text and the expected warning, where "" means the text passes.
// Blanks around a number pass, a comma grouping passes, and an exponent or full-width digits get
// kEnterNumber. An empty text passes EnvIkoRng but fails EnvAnaMax, whose minimum is two.
TEST(ConditionChecks, EachBoxRefusesWhatTheJudgementCannotUse) {
    const struct {
        const char* box;
        const char* text;
        const char* warning;
    } cases[] = {
        {"EnvAnaMax", "1", kTwoOrMore},
        {"EnvAnaMax", "2", ""},
        {"EnvAnaMax", "1.5", kTwoOrMore},
        {"EnvAnaMax", "3000000000", kEnterNumber},  // beyond a Long: the judgement could not read it
        {"EnvKagiRng", "0", kTwoOrMore},
        {"EnvAnaMin", "-1", kZeroOrMore},
        {"EnvIkoRng", " 0 ", ""},
        {"EnvIkoRng", "", ""},  // the default: read as 0
        {"EnvAnadpt", " ", ""},
        {"EnvAnaMax", "", kTwoOrMore},
        {"EnvTdai", "abc", kEnterNumber},
        {"EnvTdai", "-1", kZeroOrMore},
        {"EnvTdai", "0", ""},
        {"EnvRoeD", "1,000.5", ""},
        {"EnvHnnN", "1e3", kEnterNumber},
        {"EnvIkoD", "１", kEnterNumber},
        {"EnvIkoN", "1000000000000000", kEnterNumber},  // beyond the fixed-point range
        {"EnvAnadpt", "-3.5", ""},
        {"EnvAnadpt", "x", kEnterNumber},
    };
    for (const auto& c : cases) {
        // The message names the box and the text, so a failure shows which case broke.
        EXPECT_EQ(analysis::ConditionWarning(Box(c.box), c.text), c.warning) << c.box << " \"" << c.text << '"';
    }
}

TEST(ConditionChecks, LargerMinimumIsWrittenInFullWidthDigits) {
    // A negative minimum gets a full-width minus sign, as the -5 case shows.
    EXPECT_EQ(analysis::NumericMinimumWarning("99", 100), "１００以上の数値を入力してください。　");
    EXPECT_EQ(analysis::NumericMinimumWarning("-9", -5), "－５以上の数値を入力してください。　");
}

TEST(ConditionChecks, BoxesAreCheckedInTheOrderOfLeavingTheScreen) {
    std::string order;
    // Each name is followed by a blank, so the expected string ends with one.
    for (const analysis::ConditionBox& box : analysis::ConditionBoxes()) order += std::string(box.objectName) + " ";
    EXPECT_EQ(order,
              "EnvAnadpt EnvAnaMax EnvAnaMin EnvHnnD EnvHnnN EnvIkoD "
              "EnvIkoN EnvIkoRng EnvKagiRng EnvRoeD EnvRoeN "
              "EnvTdai ");
}

TEST(ConditionChecks, OnlyAPassingTextIsStored) {
    testsupport::ProgramFolder folder(true);
    common::WriteSetting("MirControl\\Kesen\\EnvRange", "5");
    // A failing text returns its warning and leaves the earlier "5" in the setting.
    EXPECT_EQ(analysis::StoreCondition(Box("EnvKagiRng"), "1"), kTwoOrMore);
    EXPECT_EQ(common::ReadSetting("MirControl\\Kesen\\EnvRange"), "5");
    // A passing text returns "" and is written with its leading blank.
    EXPECT_EQ(analysis::StoreCondition(Box("EnvKagiRng"), " 7"), "");
    EXPECT_EQ(common::ReadSetting("MirControl\\Kesen\\EnvRange"),
              " 7");  // as typed

    common::WriteSetting("MirControl\\Kesen\\EnvTdai", "15");
    EXPECT_EQ(analysis::StoreCondition(Box("EnvTdai"), "abc"), kEnterNumber);
    EXPECT_EQ(common::ReadSetting("MirControl\\Kesen\\EnvTdai"), "15");
}

}  // namespace
