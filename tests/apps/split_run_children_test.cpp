/*
 * Runs a split run end to end with the real Mirelda binary copied in as its child, in a throwaway
 * program folder on Qt's offscreen platform. The test writes a control record with one slot and a
 * detail record for task (11, 1), then CCTSC50M drives the run. While it runs, the installed event
 * pump rereads that detail record and requests cancellation on status "E", so a failing child ends
 * the wait instead of leaving it open. Afterwards the task must read "Z", its run file must be
 * gone and the child's log must hold the collector's warning.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/logs/progress.h"
#include "common/screens/ui_seam.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "common/tasks/split_run_controller.h"
#include "common/tasks/task_files.h"
#include "platform/text/cp932.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"
#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// Event pump that polls the task's detail record on each ProcessEvents and sets the shared
// CancelRequested flag once the record reads status "E".
class CancelOnFailedTask : public common::EventPump {
public:
    explicit CancelOnFailedTask(common::EnvRec& env) : env_(env) {}
    void ProcessEvents() override {
        common::TSDRec task;
        // The status is only looked at when the read succeeds, so an unreadable record leaves the
        // run going.
        if (common::CFTSD10M(102, "", 11, 1, "", env_, task) && task.TaskStatus == "E") {
            common::State().CancelRequested = true;
        }
    }

private:
    // Held by reference: the env given must outlive every ProcessEvents call.
    common::EnvRec& env_;
};

// The controller starts the real collection program as its child; the child
// goes through start-up and the dispatcher to the collector of its task, which
// finds no part list and ends the task, and the controller learns of it.
TEST(SplitRunWithRealChildren, ChildReachesItsCollectorThroughStartUp) {
    testsupport::ProgramFolder folder;
    testsupport::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    fs::copy_file(MIRELDA_EXE, folder.program() / "Mirelda");
    common::State().ExeName = "Mirelda";
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(0, 0, env);
    // Only the pump slot of the UI seam is filled; the other four are null.
    common::InstallUi({nullptr, nullptr, std::make_shared<CancelOnFailedTask>(env), nullptr, nullptr});

    common::TSCRec control;
    common::InitTaskControlRec(11, 1, env, control);
    control.SlotCount = 1;
    common::CFTSC50M(11, "", env, control);
    common::TSDRec task;
    common::InitTaskDetailRec(11, 1, env, control, task);
    task.TaskSlot = 1;
    common::CFTSD50M(11, 1, env, task);

    common::MSGRec msg;
    common::CCTSC50M(11, env, msg);
    // The UI is emptied before env is read again, so the pump holding a reference to env is no
    // longer installed.
    common::InstallUi({});

    ASSERT_TRUE(common::CFTSD10M(102, "", 11, 1, "", env, task));
    EXPECT_EQ(task.TaskStatus, "Z");
    EXPECT_FALSE(fs::exists(folder.program() / "Temp" / "TSDRUN011001S.dat"));
    const std::string childLog =
        platform::FromCp932(testsupport::ReadBytes(folder.program() / "Log" / "AplLog011001.txt")).text;
    EXPECT_NE(childLog.find("AHPJP30M,90:Worning,02,処理対象の企業が存在しません"), std::string::npos);
}

}  // namespace
