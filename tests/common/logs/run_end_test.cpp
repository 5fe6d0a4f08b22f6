/*
 * Tests RunEnd, an object placed at the end of a run whose work happens when it goes out of scope.
 * When the scope is left normally, it unloads the progress form and appends an end line to the run
 * log. When the scope is left by a thrown TrappedError, the form is still unloaded but no line is
 * written.
 */
#include "common/logs/run_end.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/files/log_switch_file.h"
#include "common/screens/ui_seam.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "platform/text/cp932.h"
#include "platform/trapped_error.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

// A run left normally, by a stop of its own and by a run-time error: the form
// goes every time, the end line only when the run was not broken off.
TEST(RunEnd, WritesTheEndLineUnlessARunTimeErrorEndsTheRun) {
    testsupport::ProgramFolder folder;
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(0, 0, env);
    common::LoadLogSwitches(env);
    testsupport::FakeUi ui;
    const auto forms = std::make_shared<testsupport::RecordingForms>();
    // Installs the fake presenter, recording progress forms, the fake pump and a program end that
    // throws. The null fourth service keeps its default.
    common::InstallUi({ui.presenter, forms, ui.pump, nullptr, std::make_shared<testsupport::ThrowingProgramEnd>()});
    const auto runLog = [] { return platform::FromCp932(testsupport::ReadBytes(common::State().runLogPath)).text; };
    // The end line has tag 30:End, subcode 00, and a message built from the id and the process
    // name passed to RunEnd.
    const std::string endLine = "AKAGI00M,30:End    ,00,AKAGI00M End   : 罫線・鉤足（国内）\r\n";

    const auto run = [&](bool fails) {
        // The form is shown first so that the empty forms->loaded checks below prove RunEnd
        // unloaded it.
        common::Ui().progress->Show("FormProgress1");
        const common::RunEnd end("AKAGI00M", "罫線・鉤足（国内）", "FormProgress1");
        if (fails) throw platform::TrappedError(61, "ディスクの空き容量が不足しています。", "test");
    };
    run(false);
    EXPECT_TRUE(forms->loaded.empty());
    ASSERT_GE(runLog().size(), endLine.size());
    EXPECT_EQ(runLog().substr(runLog().size() - endLine.size()), endLine);

    const std::string before = runLog();
    // The failed run must leave the run log byte for byte as it was, so no end line was added.
    EXPECT_THROW(run(true), platform::TrappedError);
    EXPECT_TRUE(forms->loaded.empty());
    EXPECT_EQ(runLog(), before);
}

}  // namespace
