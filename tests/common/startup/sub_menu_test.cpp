/*
 * Drives SubMenu. It takes a process number and task sequence, sets the process context, picks a
 * collector from the installed ProgramParts, runs it, and reports the result through status files
 * in Temp. The fixture installs fake collectors under eleven ids. Each records which one ran and
 * its first argument, can mark the task running, and returns succeed_. TearDown installs an empty
 * set so no later test sees them. Failures end the program by throwing ProgramEnded after writing
 * status "E", one message box and log lines.
 */
#include "common/startup/sub_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "common/files/log_switch_file.h"
#include "common/startup/program_parts.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "common/tasks/task_files.h"
#include "platform/text/cp932.h"
#include "platform/trapped_error.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

namespace fs = std::filesystem;

// One recorded collector call: which id ran and the first argument it got.
struct Call {
    std::string collector;
    long firstArgument = 0;
};

class SubMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
        common::LoadLogSwitches(env_);
        common::ProgramParts parts;
        for (const char* id : {"AHPJP30M", "ALSJP30M", "ALSCN30M", "AL2US30M", "ACPJP30M", "ACPCN30M", "ARPJP30M",
                               "ARPCH30M", "ARPUS30M", "AMLTX30M", "AEXCG30M"}) {
            // Each lambda captures its own id so the record shows which entry was dispatched. With
            // reportRunning_ set, it writes a running detail status first, so a failure starts
            // from a task already marked running.
            parts.collectors[id] = [this, id](long first, const std::string&, common::EnvRec& env, common::MSGRec&,
                                              common::TSDRec& task) {
                calls_.push_back({id, first});
                if (reportRunning_) common::SetTaskDetailStatus(111, "S", "B", env, task);
                return succeed_;
            };
        }
        common::InstallProgramParts(parts);
    }
    // Removes the fake collectors so later tests do not dispatch into this fixture's lambdas.
    void TearDown() override { common::InstallProgramParts({}); }

    // A fresh task record with status "0". All three paths point at the environment path, so
    // status files land in that folder.
    common::TSDRec Task(long process, long sequence) {
        common::TSDRec task;
        task.ProcIdx = static_cast<int>(process);
        task.TaskSequence = static_cast<int>(sequence);
        task.TaskStatus = "0";
        task.MainPath = task.TaskPath = task.Path = env_.Path;
        return task;
    }

    // Reads the single status byte at offset 34 of a Temp status file. It returns "" when the file
    // is absent, so "never written" is told apart from any status.
    std::string Status(const char* file) {
        const fs::path path = folder_.program() / "Temp" / file;
        return fs::exists(path) ? testsupport::ReadBytes(path).substr(34, 1) : "";
    }

    testsupport::ProgramFolder folder_;
    testsupport::FakeUi ui_;
    common::EnvRec env_;
    std::vector<Call> calls_;
    bool succeed_ = true;
    bool reportRunning_ = false;
};

TEST_F(SubMenuTest, DispatchTable) {
    // The first argument differs by collector. Processes 11 to 13 pass 1, 41 to 43 pass the whole
    // number, 51 and 52 pass 5, 61 to 63 pass 6, 71 passes 7, and both 110 and 111 pass 11.
    struct Case {
        long process;
        long sequence;
        const char* collector;
        long first;
        const char* currency;
    } cases[] = {
        {11, 1, "AHPJP30M", 1, "JPY"},   {12, 1, "AHPJP30M", 1, "CNY"},   {13, 2, "AHPJP30M", 1, "USD"},
        {41, 1, "ALSJP30M", 41, "JPY"},  {42, 1, "ALSCN30M", 42, "CNY"},  {43, 1, "AL2US30M", 43, "USD"},
        {51, 1, "ACPJP30M", 5, "JPY"},   {52, 3, "ACPCN30M", 5, "CNY"},   {61, 1, "ARPJP30M", 6, "JPY"},
        {62, 1, "ARPCH30M", 6, "CNY"},   {63, 2, "ARPUS30M", 6, "USD"},   {71, 1, "AMLTX30M", 7, "JPY"},
        {111, 5, "AEXCG30M", 11, "TWD"}, {110, 7, "AEXCG30M", 11, "XEU"},
    };
    for (const Case& c : cases) {
        calls_.clear();
        common::TSDRec task = Task(c.process, c.sequence);
        // What a killed earlier child of the task left: a fresh copy it never renamed.
        const std::string work = common::TaskWorkFolder(env_, c.process, c.sequence);
        fs::create_directories(work);
        testsupport::WriteBytes(work + "/Page.htm.tmp999999999-0", "part");
        common::SubMenu(c.process, c.sequence, task, env_);
        // Exactly one collector runs per task.
        ASSERT_EQ(calls_.size(), 1u) << c.process;
        EXPECT_EQ(calls_[0].collector, c.collector) << c.process;
        EXPECT_EQ(calls_[0].firstArgument, c.first) << c.process;
        EXPECT_EQ(common::State().context.currencyCode, c.currency) << c.process;
        // SubMenu puts back the caller's empty procedure id when it returns.
        EXPECT_EQ(common::State().procedureId, "");
        // A successful task leaves no work folder behind.
        EXPECT_FALSE(fs::exists(env_.folder(common::Folder::Work))) << c.process;
        // A successful task writes no error log at all.
        EXPECT_FALSE(fs::exists(common::State().errorLogPath)) << c.process;
    }
}

TEST_F(SubMenuTest, UnlistedCountryFailsTheTaskThroughTheRunFolder) {
    // 54 splits into process 5 and country 4, which the error log line below shows. Country 4 has
    // no collector for process 5.
    common::TSDRec task = Task(54, 1);
    EXPECT_THROW(common::SubMenu(54, 1, task, env_), testsupport::ProgramEnded);
    EXPECT_TRUE(calls_.empty());
    // Status file names carry the process and sequence as three digits each: 54 and 1 give
    // TSDRUN054001S.dat.
    EXPECT_EQ(Status("TSDRUN054001S.dat"), "E");
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui_.presenter->boxes[0].text.rfind("アプリケーションエラー（国の選択エラー）　\r\n\r\n", 0), 0u);
    const std::string errors = platform::FromCp932(testsupport::ReadBytes(common::State().errorLogPath)).text;
    EXPECT_NE(errors.find(",SubMenu,E0:ErrApl ,01,SubMenu(1)：SubMenu　アプリケーションエラー（国の選択エラー）　\r\n"),
              std::string::npos);
    EXPECT_NE(errors.find(",01,SubMenu(1)：  wProcIdx=5  wCountryIdx=4\r\n"), std::string::npos);
    const std::string run = platform::FromCp932(testsupport::ReadBytes(common::State().runLogPath)).text;
    // The abnormal end line names the process that the context had already set for (5, 4) before
    // the failure.
    EXPECT_NE(run.find(",SubMenu,99:ABEND  ,00,SubMenu End(Abnormal)  : 企業情報（香港）\r\n"), std::string::npos);
}

TEST_F(SubMenuTest, UnknownProcessFailsTheTaskInsteadOfLeavingTheParentWaiting) {
    common::TSDRec task = Task(91, 1);
    EXPECT_THROW(common::SubMenu(91, 1, task, env_), testsupport::ProgramEnded);
    // A process number with no dispatch entry still writes "E" into the run status file.
    EXPECT_EQ(Status("TSDRUN091001S.dat"), "E");
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui_.presenter->boxes[0].text.rfind("アプリケーションエラー（処理の選択エラー）　", 0), 0u);
}

TEST_F(SubMenuTest, FailureAfterRunningGoesThroughTheDoneFolderOnce) {
    succeed_ = false;
    reportRunning_ = true;
    common::TSDRec task = Task(11, 3);
    // The code of an earlier child's failure (a full disk) is not this child's.
    task.VbErrorCode = static_cast<std::int32_t>(platform::error_number::kDiskFull);
    EXPECT_THROW(common::SubMenu(11, 3, task, env_), testsupport::ProgramEnded);
    // Once running was reported, the run file keeps "B" and the failure is written as "E" into the
    // done-folder file.
    EXPECT_EQ(Status("TSDRUN011003S.dat"), "B");
    EXPECT_EQ(Status("TSDDON011003S.dat"), "E");
    common::TSDRec report;
    ASSERT_TRUE(
        common::CFTSD10M(0, (folder_.program() / "Temp" / "TSDRUN011003S.dat").string(), 0, 0, "", env_, report));
    EXPECT_EQ(report.VbErrorCode, 0);

    // A task that has sent its end report gets no second one.
    fs::remove(folder_.program() / "Temp" / "TSDDON011003S.dat");
    // Phase "02" is the state in which ReportTaskFailed must write nothing. The done file was
    // removed first, so its absence afterwards shows no second write.
    common::State().TaskPhase = "02";
    common::ReportTaskFailed(task, env_, 0);
    EXPECT_EQ(Status("TSDDON011003S.dat"), "");
}

}  // namespace
