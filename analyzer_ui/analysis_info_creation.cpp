/*
 * Connects the other-functions screen's "Command1" button to building the analysis information. A
 * click runs under a guarded handler and checks for an exclusive run first. It then builds the
 * information and tells the user when the build succeeds.
 */
#include "analyzer_ui/analysis_info_creation.h"

#include <QPushButton>
#include <optional>

#include "analysis/run/analysis_info.h"
#include "analysis/run/exclusive_run.h"
#include "common/logs/message_box.h"
#include "common/screens/message_style.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "list_ui/list_progress.h"
#include "ui/program/main_window.h"
#include "ui/screens/other_functions_screen.h"
#include "ui/widgets/screen_guard.h"

namespace analyzer_ui {

namespace {

// Clears any earlier cancel request so that it cannot stop this build. The progress display and
// the disabled main window are locals, so both last until the build returns. With no main window
// found the optional stays empty and the build still runs.
bool BuildAnalysisInfo() {
    common::State().CancelRequested = false;
    common::EnvRec env;
    common::CCENV00M(env);
    list_ui::ListProgress progress("分析情報の作成");
    std::optional<ui::ScreenDisabled> disabled;
    if (QWidget* window = ui::FindMainWindow()) disabled.emplace(*window);
    return analysis::AMNCM00M(env, progress.msg);
}

}  // namespace

void ConnectAnalysisInfoCreation(ui::OtherFunctionsScreen& screen) {
    QPushButton* button = screen.button("Command1");
    QObject::connect(button, &QPushButton::clicked, &screen, [button] {
        ui::RunGuarded("frmGetHelp_Command1_Click", [] {
            if (!analysis::CheckExclusiveRun()) return;
            if (BuildAnalysisInfo()) common::ShowNotice("分析情報の作成完了。　", common::msg_style::kInformation);
        });
        button->setFocus();
    });
}

}  // namespace analyzer_ui
