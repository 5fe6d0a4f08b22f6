#include "ui/program/program_shell.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include "common/startup/main_startup.h"
#include "common/state/run_state.h"
#include "ui/program/main_window.h"
#include "ui/program/qt_ui.h"
#include "ui/program/termination_signal.h"
#include "ui/program/ui_script.h"
#include "ui/widgets/qt_text.h"

namespace ui {

int RunProgramShell(int& argc, char** argv, const std::string& programName, bool isKorvane, common::ProgramParts parts,
                    std::function<void(MainWindow&)> buildScreens) {
    QApplication app(argc, argv);
    // The program ends only through its own end paths. Qt's default would also
    // end it when a message box closes while a run hides the main window.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtUi(programName);
    QuitOnTerminationSignal(app);
    common::RunState& state = common::State();
    state.isKorvane = isKorvane;
    QStringList words = app.arguments();
    words.removeFirst();
    state.commandLine = FromQt(words.join(' '));

    MainWindow window(ToQt(programName));
    bool interactive = false;
    parts.interactiveStart = [&] {
        interactive = true;
        if (buildScreens) {
            buildScreens(window);
        } else {
            window.show();
        }
        common::State().StartingUp = false;
        QTimer::singleShot(0, &window, [] { RunUiScriptFromEnvironment(); });
    };
    common::InstallProgramParts(std::move(parts));
    common::Main();
    return interactive ? app.exec() : 0;
}

}  // namespace ui
