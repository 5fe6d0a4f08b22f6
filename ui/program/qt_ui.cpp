/*
 * Connects Qt to the core's user-interface seam. InstallQtUi puts the program title into the
 * shared run state. It then gives the core a message presenter, the progress forms, an event pump,
 * main-window control and program end. The presenter is the scripted one when the environment
 * yields one; otherwise it is a QMessageBox presenter logging to the box log named by the
 * environment.
 */
#include "ui/program/qt_ui.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/screens/scripted_presenter.h"
#include "common/screens/ui_seam.h"
#include "common/state/run_state.h"
#include "ui/program/main_window.h"
#include "ui/program/program_close.h"
#include "ui/program/progress_dialog.h"
#include "ui/program/qt_message_presenter.h"

namespace ui {

namespace {

class QtEventPump : public common::EventPump {
public:
    void ProcessEvents() override { QCoreApplication::processEvents(); }
};

class QtMainWindowControl : public common::MainWindowControl {
public:
    void SetMainWindowVisible(bool visible) override {
        QWidget* window = FindMainWindow();
        if (auto* main = qobject_cast<MainWindow*>(window)) {
            // The main window hides and shows through its own run methods, while any other
            // top-level window is only made visible or hidden.
            visible ? main->ShowAfterRun() : main->HideForRun();
        } else if (window != nullptr) {
            window->setVisible(visible);
        }
    }
};

class QtProgramEnd : public common::ProgramEnd {
public:
    [[noreturn]] void EndProgram() override {
        // Screens and dialogs first, the main window last.
        QWidget* main = FindMainWindow();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != main) {
                CloseByProgram(widget);
            }
        }
        if (main != nullptr) {
            CloseByProgram(main);
        }
        std::fflush(nullptr);
        std::exit(0);
    }
};

}  // namespace

void InstallQtUi(const std::string& programTitle) {
    common::State().programTitle = programTitle;
    std::shared_ptr<common::MessagePresenter> presenter = common::ScriptedPresenterFromEnvironment();
    // Without a scripted presenter, real boxes are shown and are still logged when the environment
    // names a log file.
    if (!presenter) {
        presenter = std::make_shared<QtMessagePresenter>(common::BoxLogFromEnvironment());
    }
    common::InstallUi({presenter, std::make_shared<QtProgressForms>(), std::make_shared<QtEventPump>(),
                       std::make_shared<QtMainWindowControl>(), std::make_shared<QtProgramEnd>()});
}

}  // namespace ui
