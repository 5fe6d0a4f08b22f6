/*
 * Tests the settings store, where a backslash path names an application, section and key, through
 * reads and writes of text, numbers and indexed keys. The fixture points XDG_CONFIG_HOME at a
 * fresh temporary folder, so each test starts with an empty store. It also copies the run state
 * and puts back the error log path and procedure ID afterwards. A path with fewer than three parts
 * writes two error lines to the CP932 error log, shows one box and throws ProgramEnded.
 */
#include "common/settings/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/state/run_state.h"
#include "platform/text/cp932.h"
#include "platform/trapped_error.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trapped.h"

namespace common {
namespace {

// The first error-log line for a short path, and the start of the box text; it ends with a
// full-width space.
constexpr const char* kAppError = "アプリケーションエラーを検出しました。　";

class SettingsTest : public ::testing::Test {
protected:
    // The copy is taken before any test changes State(); the destructor restores only these two
    // fields.
    SettingsTest() : saved_(State()) {}
    ~SettingsTest() override {
        State().errorLogPath = saved_.errorLogPath;
        State().procedureId = saved_.procedureId;
    }

    testsupport::TempDir dir_;
    // Members are initialised in declaration order, so `dir_` exists before its path goes into the
    // environment.
    testsupport::ScopedEnv config_{"XDG_CONFIG_HOME", dir_.path().string()};
    RunState saved_;
};

TEST_F(SettingsTest, PathShortOfThreePartsIsLoggedShownAndEndsTheProgram) {
    const std::string paths[] = {"MirControl\\Common", "MirControl", ""};
    for (const std::string& path : paths) {
        testsupport::FakeUi ui;
        const std::filesystem::path log = dir_.path() / "error.log";
        // The log is removed on each pass so the searches below see only that pass's lines.
        std::filesystem::remove(log);
        State().errorLogPath = log.string();
        State().procedureId = "AKAGI00M";

        EXPECT_THROW(ReadSetting(path), testsupport::ProgramEnded) << path;

        const std::string text = platform::FromCp932(testsupport::ReadBytes(log)).text;
        const std::string first = ",AKAGI00M,E0:ErrApl ,00," + std::string(kAppError) + "\r\n";
        const std::string second = ",AKAGI00M,E0:ErrApl ,00," + path + "\r\n";
        const std::size_t firstAt = text.find(first);
        ASSERT_NE(firstAt, std::string::npos) << text;
        // The path line must come after the message line, so the search starts past the first
        // match.
        EXPECT_NE(text.find(second, firstAt + first.size()), std::string::npos) << text;
        ASSERT_EQ(ui.presenter->boxes.size(), 1u);
        // `rfind(..., 0) == 0` checks that the box text starts with the message.
        EXPECT_EQ(ui.presenter->boxes[0].text.rfind(kAppError, 0), 0u) << ui.presenter->boxes[0].text;
        EXPECT_EQ(ui.presenter->boxes[0].style, 16);
    }
}

TEST_F(SettingsTest, WriteToAShortPathEndsTheProgramToo) {
    testsupport::FakeUi ui;
    EXPECT_THROW(WriteSetting("MirControl\\Common", "1"), testsupport::ProgramEnded);
    EXPECT_EQ(ui.presenter->boxes.size(), 1u);
}

TEST_F(SettingsTest, SplitTakesTheFirstThreeParts) {
    const struct {
        const char* path;
        const char* section;
        const char* key;
    } cases[] = {
        {"MirControl\\Common\\Exec", "Common", "Exec"},
        {"MirControl\\Common\\Exec\\Extra", "Common", "Exec"},
        {"MirControl\\Common\\", "Common", ""},
    };
    for (const auto& c : cases) {
        // Any fourth part is dropped, and a trailing backslash gives an empty key.
        const SettingPath at = SplitSettingPath(c.path);
        EXPECT_EQ(at.application, "MirControl") << c.path;
        EXPECT_EQ(at.section, c.section) << c.path;
        EXPECT_EQ(at.key, c.key) << c.path;
    }
}

TEST_F(SettingsTest, FourPartPathUsesTheKeyOfTheThirdPart) {
    // Written with four parts, the value lands under key Exec with its spaces kept; an unwritten
    // key reads as "".
    WriteSetting("MirControl\\Common\\Exec\\Ignored", " 1 ");
    EXPECT_EQ(ReadSetting("MirControl\\Common\\Exec"), " 1 ");
    EXPECT_EQ(ReadSetting("MirControl\\Common\\Exec\\Other"), " 1 ");
    EXPECT_EQ(ReadSetting("MirControl\\Common\\Cancel"), "");
}

TEST_F(SettingsTest, ReadSettingLongTrimsRoundsAndFallsBack) {
    const struct {
        const char* stored;
        std::int32_t asLong;
        std::int32_t defaultOne;
    } cases[] = {
        {"", 0, 1},
        {"abc", 0, 1},
        {" 12 ", 12, 12},
        {"\t8\r\n", 8, 8},
        {"0", 0, 0},
        {"-7", -7, -7},
        {"1,234", 1234, 1234},
        {"2.5", 2, 2},
        {"3.5", 4, 4},
        {"2.50001", 3, 3},  // rounded once, from the full value
        {"-2147483648", INT32_MIN, INT32_MIN},
    };
    for (const auto& c : cases) {
        WriteSetting("MirControl\\Common\\Number", c.stored);
        EXPECT_EQ(ReadSettingLong("MirControl\\Common\\Number"), c.asLong) << '"' << c.stored << '"';
        EXPECT_EQ(ReadSettingLongDefaultOne("MirControl\\Common\\Number"), c.defaultOne) << '"' << c.stored << '"';
    }
    EXPECT_EQ(ReadSettingLongDefaultOne("MirControl\\Common\\Absent"), 1);
}

TEST_F(SettingsTest, ReadSettingLongRaisesOverflowBeyond32Bits) {
    // 2147483648 is one past INT32_MAX, and 2147483647.5 rounds to even, up to 2147483648, so
    // every case here overflows in both readers.
    for (const char* stored : {"2147483648", "2147483647.5", "99999999999999999999999"}) {
        WriteSetting("MirControl\\Common\\Number", stored);
        EXPECT_EQ(testsupport::ErrorNumberOf([] { ReadSettingLong("MirControl\\Common\\Number"); }),
                  platform::error_number::kOverflow)
            << stored;
        EXPECT_EQ(testsupport::ErrorNumberOf([] { ReadSettingLongDefaultOne("MirControl\\Common\\Number"); }),
                  platform::error_number::kOverflow)
            << stored;
    }
}

TEST_F(SettingsTest, IndexedKeysCarryATwoDigitIndex) {
    // The index is written as two digits, so 1 becomes "Key01"; "Key1" is never written.
    WriteIndexedSetting("MirControl\\Task\\Key", 1, "first");
    WriteIndexedSetting("MirControl\\Task\\Key", 12, "twelfth");
    EXPECT_EQ(ReadSetting("MirControl\\Task\\Key01"), "first");
    EXPECT_EQ(ReadSetting("MirControl\\Task\\Key12"), "twelfth");
    EXPECT_EQ(ReadSetting("MirControl\\Task\\Key1"), "");
}

TEST_F(SettingsTest, IndexedFlagIsOneOnlyForOne) {
    const struct {
        std::int32_t flag;
        const char* stored;
    } cases[] = {{1, "1"}, {0, "0"}, {2, "0"}, {-1, "0"}};
    for (const auto& c : cases) {
        WriteIndexedFlagSetting("MirControl\\Task\\Flag", 3, c.flag);
        EXPECT_EQ(ReadSetting("MirControl\\Task\\Flag03"), c.stored) << c.flag;
    }
}

// Raw values carry four decimal places: " 12.3456 " gives 123456 and "1,234.5" gives 12345000.
// Empty or malformed text, "1.2.3" included, gives zero.
TEST(ParseCurrencyOrZero, TrimmedNumberOrZero) {
    const struct {
        const char* text;
        std::int64_t raw;
    } cases[] = {
        {" 12.3456 ", 123456}, {"\t1,234.5\r\n", 12345000}, {"-0.25", -2500}, {"", 0}, {"abc", 0}, {"1.2.3", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCurrencyOrZero(c.text), platform::Currency::FromRaw(c.raw)) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace common
