/*
 * Fixture for tests on line files. Each test gets a fresh temporary program folder and a fake
 * interface. SetUp first fills the run environment and then derives the task 0 work paths from it.
 * The helpers write, read and probe files and return the error log as text.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/files/text_file_read.h"
#include "common/files/text_file_write.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "platform/text/cp932.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace testsupport {

// Line files in a temporary program folder, with the logs of process 0 and
// the fake interface.
class LineFilesTest : public ::testing::Test {
protected:
    using Lines = std::vector<std::string>;

    void SetUp() override {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
    }

    static void Write(const std::string& path, const Lines& lines) { common::CFFIL30M(lines, path); }
    static Lines Read(const std::string& path) {
        Lines lines;
        common::CFFIL21M(path, lines);
        return lines;
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    std::string ErrorLog() const {
        const std::string& path = common::State().errorLogPath;
        // The log is converted from CP932; the result is empty while no error log file exists.
        return Exists(path) ? platform::FromCp932(ReadBytes(path)).text : "";
    }

    ProgramFolder folder_;
    FakeUi ui_;
    common::EnvRec env_;
};

}  // namespace testsupport
