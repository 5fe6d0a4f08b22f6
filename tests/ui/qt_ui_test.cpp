/*
 * Checks the Qt side of the user interface. This covers progress dialogs that QtProgressForms
 * shows by name and a run drives through the ProgressView interface, and the main window's refusal
 * of a window-manager close. It also covers the rule for opening at the designed size and
 * InstallQtUi wiring the shared UI seams from environment variables. Each test makes its own main
 * window first, since the dialogs are expected to take it as their parent, and unloads or resets
 * what it installed before it ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>
#include <chrono>
#include <string>

#include "common/screens/ui_seam.h"
#include "common/state/run_state.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "ui/program/main_window.h"
#include "ui/program/program_close.h"
#include "ui/program/progress_dialog.h"
#include "ui/program/qt_ui.h"

namespace {

using namespace std::chrono_literals;

// Serves the event loop for `time`: the progress dialogs show what they were
// given within a frame.
void ServeEventsFor(std::chrono::milliseconds time) {
    // Runs the event loop busily until the deadline, so updates the dialog defers to its next
    // frame get their turn.
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) QCoreApplication::processEvents();
}

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Counts the paint and passes the event on, so the paint still happens.
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
    long paints = 0;
};

TEST(QtUi, ProgressFormsCarryTheirControlsAndReflectTheView) {
    ui::MainWindow main("Korvane");
    ui::QtProgressForms forms;
    common::ProgressView& view = forms.Show("FormProgress1");
    auto* dialog = dynamic_cast<ui::ProgressDialog*>(&view);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "FormProgress1");
    EXPECT_EQ(dialog->parentWidget(), &main);

    // A zero maximum shows as a bar of maximum 1 at 0, and a value past the maximum (300 of 200)
    // shows as the maximum.
    view.SetBar(0, 0);
    ServeEventsFor(100ms);
    auto* bar = dialog->findChild<QProgressBar*>("ProgressBar1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 1);
    EXPECT_EQ(bar->value(), 0);
    view.SetBar(200, 300);
    ServeEventsFor(100ms);
    EXPECT_EQ(bar->maximum(), 200);
    EXPECT_EQ(bar->value(), 200);

    view.SetCaption("株価時系列");
    // The CRLF breaks of the label reach the QLabel as plain newlines.
    view.SetLabel("処理中\r\n\r\n1/2");
    view.SetButtonsVisible(false);
    ServeEventsFor(100ms);
    EXPECT_EQ(dialog->windowTitle(), QString("株価時系列"));
    EXPECT_EQ(dialog->findChild<QLabel*>("Label1")->text(), QString("処理中\n\n1/2"));
    EXPECT_FALSE(dialog->findChild<QPushButton*>("BtnCan")->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->findChild<QPushButton*>("BtnEmg")->isVisibleTo(dialog));

    // Show of a loaded name gives the same view; after Unload the dialog is hidden and the next
    // Show gives a new one.
    EXPECT_EQ(&forms.Show("FormProgress1"), &view);
    forms.Unload("FormProgress1");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_NE(&forms.Show("FormProgress1"), &view);
    forms.Unload("FormProgress1");
    // Lets the events left by the unload run while the main window still exists.
    QCoreApplication::processEvents();
}

TEST(QtUi, AProgressSetHundredsOfTimesASecondIsPaintedOnceAFrameAndShowsTheLatest) {
    ui::MainWindow main("Korvane");
    ui::QtProgressForms forms;
    common::ProgressView& view = forms.Show("FormProgress1");
    auto* dialog = dynamic_cast<ui::ProgressDialog*>(&view);
    ASSERT_NE(dialog, nullptr);
    auto* bar = dialog->findChild<QProgressBar*>("ProgressBar1");
    auto* label = dialog->findChild<QLabel*>("Label1");
    ServeEventsFor(100ms);

    // A run that refreshes its progress as often as it can for 200 ms (four
    // frames), each time with a bar and a label that look different.
    const PaintCount barPaints(bar);
    const PaintCount labelPaints(label);
    const auto end = std::chrono::steady_clock::now() + 200ms;
    long refreshes = 0;
    for (; std::chrono::steady_clock::now() < end; ++refreshes) {
        view.SetBar(100, refreshes % 100);
        view.SetLabel("処理済件数　" + std::to_string(refreshes));
        QCoreApplication::processEvents();
    }
    // Far more refreshes than frames, so the paint bounds below show updates being coalesced
    // rather than a slow loop.
    ASSERT_GT(refreshes, 100);
    // The progress moves, frame by frame, and the latest values show.
    EXPECT_GE(barPaints.paints, 2);
    // Four frames, with slack of two either way.
    EXPECT_LE(barPaints.paints, 6);
    EXPECT_GE(labelPaints.paints, 2);
    EXPECT_LE(labelPaints.paints, 6);
    ServeEventsFor(100ms);
    // The loop counts once more after its last body, so the last values set came from refreshes -
    // 1.
    EXPECT_EQ(bar->value(), (refreshes - 1) % 100);
    EXPECT_EQ(label->text(), QString::fromStdString("処理済件数　" + std::to_string(refreshes - 1)));
    forms.Unload("FormProgress1");
    QCoreApplication::processEvents();
}

TEST(QtUi, WindowManagerCloseIsRefusedProgrammaticCloseIsNot) {
    ui::MainWindow main("Mirelda");
    main.show();
    // A close through the platform window is what the window manager's close button does.
    ASSERT_NE(main.windowHandle(), nullptr);
    // QWindow::close returns false for a refused close; the window stays shown and stays the one
    // FindMainWindow finds.
    EXPECT_FALSE(main.windowHandle()->close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(ui::FindMainWindow(), &main);

    ui::CloseByProgram(&main);
    EXPECT_FALSE(main.isVisible());
}

// The designed 1280 x 860 opens as it is where it fits with a window
// manager's frame around it, and maximised elsewhere.
TEST(QtUi, TheDesignedSizeOpensOnlyWhereItFitsWithItsFrame) {
    struct Case {
        QSize freeArea;
        bool fits;
    };
    // The cases put the edge at 1296 x 908, which is 16 and 48 more than the design. One pixel
    // less either way, or a screen only 1280 wide, opens maximised.
    const Case cases[] = {
        {{1920, 1080}, true}, {{1920, 1040}, true}, {{1366, 768}, false}, {{1440, 872}, false},
        {{1296, 908}, true},  {{1295, 908}, false}, {{1296, 907}, false}, {{1280, 1024}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::FitsFreeArea({1280, 860}, c.freeArea), c.fits)
            << c.freeArea.width() << "x" << c.freeArea.height();
    }
}

TEST(QtUi, InstallSetsTitleAndScriptedPresenterFromEnvironment) {
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir.path() / "script.txt", "Cancel\n");
    testsupport::ScopedEnv script("MIR_MSGBOX_SCRIPT", (dir.path() / "script.txt").string());
    testsupport::ScopedEnv log("MIR_MSGBOX_LOG", (dir.path() / "boxes.log").string());
    ui::InstallQtUi("Korvane");
    EXPECT_EQ(common::State().programTitle, "Korvane");
    // The script's "Cancel" line makes the box return 2, and the log records the style number and
    // the text, separated by a tab.
    EXPECT_EQ(common::Ui().presenter->Show("キャンセルして宜しいでしょうか？　", 33, "Korvane"), 2);
    EXPECT_EQ(testsupport::ReadBytes(dir.path() / "boxes.log"), "33\tキャンセルして宜しいでしょうか？　\n");

    ui::MainWindow main("Korvane");
    main.show();
    // The seam's main window reaches the real window shown here, both to hide and to show it.
    common::Ui().mainWindow->SetMainWindowVisible(false);
    EXPECT_FALSE(main.isVisible());
    common::Ui().mainWindow->SetMainWindowVisible(true);
    EXPECT_TRUE(main.isVisible());
    // Clears the installed seams so later tests do not meet this presenter.
    common::InstallUi({});
}

}  // namespace
