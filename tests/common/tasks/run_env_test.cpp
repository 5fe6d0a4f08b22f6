/*
 * Tests the run environment setup. CCENV00M fills an EnvRec with the program, data and work
 * folders, creates the folder tree and reads the task count from settings. CCENV10M splits the
 * command line held in the shared run state into words. SetTaskWorkPaths derives a per-task work
 * folder and log names from a process number and task sequence. Each test first builds a temporary
 * program folder, so every setup sees a fresh tree.
 */
#include "common/tasks/run_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "platform/trapped_error.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

namespace fs = std::filesystem;
using common::Folder;

TEST(RunEnv, SetUpBuildsTheTreeBesideTheProgramFolder) {
    testsupport::ProgramFolder folder(false, "Collect");
    common::EnvRec env;
    common::CCENV00M(env);
    const std::string p = folder.program().string();
    // The data root is Apps/HpData under the temporary folder's root, not under the program
    // folder, so DataPath sits beside the program tree rather than inside it.
    const std::string d = (folder.root() / "Apps" / "HpData").string();
    EXPECT_EQ(env.Path, p);
    EXPECT_EQ(env.DataPath, d);
    EXPECT_EQ(env.MainPath, p);
    EXPECT_EQ(env.TaskPath, p);
    EXPECT_EQ(env.folder(Folder::Ctrl), p + "/Ctrl");
    EXPECT_EQ(env.folder(Folder::Temp), p + "/Temp");
    // Work starts out as the same folder as Temp; only SetTaskWorkPaths moves it into a per-task
    // subfolder.
    EXPECT_EQ(env.folder(Folder::Work), p + "/Temp");
    EXPECT_EQ(env.folder(Folder::Chart), d + "/Chart");
    EXPECT_EQ(env.setupFlag, 1);
    for (const char* made : {"Chart", "Keisen", "Split", "User", "WebData", "DispData"}) {
        EXPECT_TRUE(fs::is_directory(fs::path(d) / made)) << made;
    }
    for (const char* made : {"Ctrl", "Log", "Temp"}) {
        EXPECT_TRUE(fs::is_directory(folder.program() / made)) << made;
    }
    // Only the listed subfolders are created, so Data and Mining must still be absent after setup.
    EXPECT_FALSE(fs::exists(fs::path(d) / "Data"));
    EXPECT_FALSE(fs::exists(fs::path(d) / "Mining"));
}

TEST(RunEnv, CommandLineWords) {
    testsupport::ProgramFolder folder;
    // Empty and all-blank lines give no words, and runs of spaces before, between or after words
    // are dropped. Words such as "012" stay text and keep their leading zeros.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"   ", {}},
        {"Tq8 012  003", {"Tq8", "012", "003"}},
        {"  a b ", {"a", "b"}},
    };
    for (const auto& [line, words] : cases) {
        // CCENV10M reads the line from the shared run state, so each case stores its line there
        // before filling a fresh EnvRec.
        common::State().commandLine = line;
        common::EnvRec env;
        common::CCENV10M(env);
        EXPECT_EQ(env.arguments, words) << line;
        EXPECT_EQ(env.argumentCount, static_cast<long>(words.size())) << line;
    }
}

// The task count is the parallelism of the split runs, limited as they limit it.
TEST(RunEnv, TaskCountIsTheParallelism) {
    testsupport::ProgramFolder folder;
    // Zero and non-numeric values fall back to 1, and 50 is capped at 10. The kept value goes into
    // both the record and the run state and is written back to the setting. The run state keeps
    // one more task path than the count.
    const std::pair<const char*, long> cases[] = {{"0", 1}, {"abc", 1}, {"50", 10}, {"3", 3}};
    for (const auto& [value, expected] : cases) {
        common::WriteSetting("MirControl\\Common\\MultiTask", value);
        common::EnvRec env;
        common::CCENV00M(env);
        EXPECT_EQ(env.taskCount, expected) << value;
        EXPECT_EQ(common::State().taskCount, expected) << value;
        EXPECT_EQ(common::State().taskPaths.size(), static_cast<std::size_t>(expected) + 1);
        EXPECT_EQ(common::ReadSetting("MirControl\\Common\\MultiTask"), std::to_string(expected)) << value;
    }
}

// With true passed to ProgramFolder, the count comes from MultiTaskKsn (4) and the MultiTask value
// of 7 is ignored.
TEST(RunEnv, KorvaneReadsItsOwnTaskCount) {
    testsupport::ProgramFolder folder(true);
    common::WriteSetting("MirControl\\Common\\MultiTask", "7");
    common::WriteSetting("MirControl\\Common\\MultiTaskKsn", "4");
    common::EnvRec env;
    common::CCENV00M(env);
    EXPECT_EQ(env.taskCount, 4);
}

TEST(RunEnv, TaskWorkPaths) {
    testsupport::ProgramFolder folder;
    const std::string temp = folder.program().string() + "/Temp";
    const std::string log = folder.program().string() + "/Log";
    common::EnvRec env;
    common::CCENV00M(env);

    // For process 12, task 3 the work folder is Htm + 012 + 0003 (Htm0120003), while the log names
    // use 012 and 003. The sequence text is kept unpadded as "3".
    common::SetTaskWorkPaths(12, 3, env);
    const common::RunState& state = common::State();
    EXPECT_TRUE(fs::is_directory(temp + "/Htm0120003"));
    EXPECT_EQ(env.folder(Folder::Work), temp + "/Htm0120003");
    EXPECT_EQ(state.processNumber, 12);
    EXPECT_EQ(state.taskSequenceText, "3");
    EXPECT_EQ(state.runLogPath, log + "/AplLog012003.txt");
    EXPECT_EQ(state.errorLogPath, log + "/ErrLog012003.txt");
    // The first call still places the page-fetch files in the work folder held on entry.
    EXPECT_EQ(state.fetchedPageFolder, temp);
    EXPECT_EQ(state.fetchedPageFileName, "/HtmlOrgn012003.htm");
    EXPECT_EQ(state.fetchWorkPaths[6], temp + "/HtmlLog012003.txt");

    // The second call starts from the Htm0120003 work folder left by the first, so the fetched
    // page path now lands inside it.
    common::SetTaskWorkPaths(12, 3, env);
    EXPECT_EQ(state.fetchedPageFolder + state.fetchedPageFileName, temp + "/Htm0120003/HtmlOrgn012003.htm");

    common::EnvRec fresh;
    common::CCENV00M(fresh);
    // Process 0 with task 0 gives the plain AplLog.txt with no number suffix, yet still creates
    // the Htm0000000 folder.
    common::SetTaskWorkPaths(0, 0, fresh);
    EXPECT_EQ(state.runLogPath, log + "/AplLog.txt");
    EXPECT_TRUE(fs::is_directory(temp + "/Htm0000000"));
}

TEST(RunEnv, FolderThatCannotBeCreatedIsATrappedError) {
    testsupport::ProgramFolder folder;
    // A plain file at the data root's path makes the folder creation fail, which must surface as a
    // TrappedError rather than pass silently.
    testsupport::WriteBytes(folder.root() / "Apps" / "HpData", "a file where the data root belongs");
    common::EnvRec env;
    EXPECT_THROW(common::CCENV00M(env), platform::TrappedError);
}

}  // namespace
