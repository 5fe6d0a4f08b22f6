/*
 * Tests ScriptedPresenter, which answers each box with the next non-blank line of a script file if
 * that line names one of the box's buttons, and with the default button otherwise or once the
 * script runs out. It also logs each box as its style, a tab, and the text with CR and LF escaped.
 * ScriptedPresenterFromEnvironment builds one from MIR_MSGBOX_SCRIPT and MIR_MSGBOX_LOG and
 * returns null when the script variable is unset. The UiSeam tests check that the unattended
 * default services answer without waiting.
 */
#include "common/screens/scripted_presenter.h"

#include <gtest/gtest.h>

#include "common/screens/message_style.h"
#include "common/screens/ui_seam.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace common::msg_result;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

TEST(ScriptedPresenter, AnswersInOrderThenDefaultButton) {
    testsupport::TempDir dir;
    // Lines may end in CRLF or LF. The blank line takes no box: box c answers from the " OK " line
    // and box d from the No line.
    WriteBytes(dir.path() / "script.txt", "Cancel\r\nYes\r\n\r\n OK \nNo\n");
    common::ScriptedPresenter presenter(dir.path() / "script.txt", dir.path() / "boxes.log");

    EXPECT_EQ(presenter.Show("a", 33, "Mirelda"), kCancel);
    // "Yes" is not a button of an OK/Cancel box: the default button answers.
    EXPECT_EQ(presenter.Show("b", 49, "Mirelda"), kOk);
    EXPECT_EQ(presenter.Show("c", 33, "Mirelda"), kOk);
    EXPECT_EQ(presenter.Show("d", 4 + 32, "Mirelda"), kNo);
    // Script exhausted.
    EXPECT_EQ(presenter.Show("e", 33 + 256, "Mirelda"), kCancel);
    EXPECT_EQ(presenter.Show("f", 16, "Mirelda"), kOk);
}

TEST(ScriptedPresenter, LogsEveryBoxWithLineBreaksEscaped) {
    testsupport::TempDir dir;
    WriteBytes(dir.path() / "script.txt", "");
    common::ScriptedPresenter presenter(dir.path() / "script.txt", dir.path() / "boxes.log");
    presenter.Show("フォルダ名にブランク文字が含まれています。　\r\n次の行\r\n", 48, "Mirelda");
    presenter.Show("a,b\tc", 0, "Mirelda");

    // Each entry ends with LF. CR and LF in the text become the literal \r and \n, while the tab
    // and the comma are kept as they are.
    EXPECT_EQ(ReadBytes(dir.path() / "boxes.log"),
              "48\tフォルダ名にブランク文字が含まれています。　\\r\\n次の行\\r\\n\n"
              "0\ta,b\tc\n");
}

TEST(ScriptedPresenter, ChosenByEnvironment) {
    testsupport::TempDir dir;
    {
        // A value of nullopt unsets the variable for the inner scope, so no presenter is made.
        testsupport::ScopedEnv script("MIR_MSGBOX_SCRIPT", std::nullopt);
        EXPECT_EQ(common::ScriptedPresenterFromEnvironment(), nullptr);
    }
    WriteBytes(dir.path() / "script.txt", "Cancel\n");
    testsupport::ScopedEnv script("MIR_MSGBOX_SCRIPT", (dir.path() / "script.txt").string());
    testsupport::ScopedEnv log("MIR_MSGBOX_LOG", (dir.path() / "boxes.log").string());
    auto presenter = common::ScriptedPresenterFromEnvironment();
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->Show("x", 49, "Korvane"), kCancel);
    EXPECT_EQ(ReadBytes(dir.path() / "boxes.log"), "49\tx\n");
}

TEST(UiSeam, UnattendedDefaultsNeverWait) {
    // All services are null, so every default is installed. The default presenter gives the
    // default button, here Cancel for 33 + 256, and the progress service returns the same view for
    // the same form name.
    common::InstallUi({});
    const common::UiServices& ui = common::Ui();
    EXPECT_EQ(ui.presenter->Show("?", 33 + 256, "t"), kCancel);
    common::ProgressView& view = ui.progress->Show("FormProgress1");
    view.SetBar(10, 5);
    EXPECT_EQ(&ui.progress->Show("FormProgress1"), &view);
    ui.progress->Unload("FormProgress1");
    ui.pump->ProcessEvents();
    ui.mainWindow->SetMainWindowVisible(false);
}

TEST(UiSeam, InstalledServiceReplacesDefaultAndNullKeepsIt) {
    struct Fixed : common::MessagePresenter {
        int Show(const std::string&, int, const std::string&) override { return kNo; }
    };
    // Only the presenter is replaced; the null pump keeps its default. Installing an empty set
    // afterwards brings back the default presenter, which answers Yes for style 4.
    common::InstallUi({std::make_shared<Fixed>(), nullptr, nullptr, nullptr, nullptr});
    EXPECT_EQ(common::Ui().presenter->Show("?", 4, "t"), kNo);
    EXPECT_NE(common::Ui().pump, nullptr);
    common::InstallUi({});
    EXPECT_EQ(common::Ui().presenter->Show("?", 4, "t"), kYes);
}

}  // namespace

namespace {

TEST(UiSeamDeathTest, UnattendedEndProgramEndsTheProcess) {
    common::InstallUi({});
    // EXPECT_EXIT runs the call in a child process. The default program end must exit that process
    // with code 0.
    EXPECT_EXIT(common::Ui().programEnd->EndProgram(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
