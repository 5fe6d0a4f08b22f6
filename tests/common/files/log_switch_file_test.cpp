/*
 * Checks that LoadLogSwitches reads switches 1 to 17 from the switch file in the program folder.
 * Each switch is on only when its own letter, case included, stands in its ten-byte field, and
 * every load sets all switches afresh.
 */
#include "common/files/log_switch_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/logs/logs.h"
#include "common/tasks/run_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

class LogSwitchFile : public ::testing::Test {
protected:
    void SetUp() override { common::CCENV00M(env_); }

    void WriteSwitchFile(const std::string& letters) {
        // Letter n, counted from 0, lands at byte 10n+9, the last byte of its field, so switch 1
        // reads byte 9 and switch 2 reads byte 19.
        std::string bytes(330, ' ');
        for (std::size_t n = 0; n < letters.size(); ++n) bytes[10 * n + 9] = letters[n];
        testsupport::WriteBytes(folder_.program() / "HpSys901.dat", bytes);
    }

    testsupport::ProgramFolder folder_;
    common::EnvRec env_;
};

TEST_F(LogSwitchFile, SwitchFile) {
    // With no switch file present, only switch 1 is on.
    common::LoadLogSwitches(env_);
    EXPECT_TRUE(common::LogSwitch(1));
    for (int n = 2; n <= 17; ++n) EXPECT_FALSE(common::LogSwitch(n)) << n;

    WriteSwitchFile("ZCB5DNOGXZHMLZ9HW");
    common::LoadLogSwitches(env_);
    for (int n = 1; n <= 17; ++n) EXPECT_TRUE(common::LogSwitch(n)) << n;

    WriteSwitchFile("zCBXDNOGXZHMLZ9H ");
    common::LoadLogSwitches(env_);
    EXPECT_FALSE(common::LogSwitch(1));  // case counts
    EXPECT_TRUE(common::LogSwitch(2));
    EXPECT_FALSE(common::LogSwitch(4));
    EXPECT_FALSE(common::LogSwitch(17));

    // A short file turns on only the switches it holds.
    testsupport::WriteBytes(folder_.program() / "HpSys901.dat", std::string(9, ' ') + "Z" + std::string(9, ' ') + "C");
    // Switch 3 was on after the previous load, so this load clears any switch the file does not
    // turn on.
    common::LoadLogSwitches(env_);
    EXPECT_TRUE(common::LogSwitch(1));
    EXPECT_TRUE(common::LogSwitch(2));
    EXPECT_FALSE(common::LogSwitch(3));
}

}  // namespace
