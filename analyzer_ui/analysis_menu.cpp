/*
 * Builds the analysis menu form and connects its buttons. Most buttons run inside a guarded
 * handler: they disable the target's busy controls, refresh the system state file, enable the
 * controls again and bring the screen forward. The environment button goes through a busy guard
 * instead, and the other-functions button goes straight forward. The end button saves the
 * settings, runs the caller's hook and ends the program.
 */
#include "analyzer_ui/analysis_menu.h"

#include <QPushButton>

#include "analysis/run/analysis_exit.h"
#include "analyzer_ui/judgement_conditions_screen.h"
#include "chart_ui/chart_window.h"
#include "common/screens/ui_seam.h"
#include "common/settings/system_state_file.h"
#include "common/tasks/run_env.h"
#include "list_ui/judgement_result_screen.h"
#include "list_ui/list_view.h"
#include "list_ui/stock_list_screen.h"
#include "ui/program/mdi_screen.h"
#include "ui/program/menu_form.h"
#include "ui/screens/environment_screen.h"
#include "ui/screens/other_functions_screen.h"
#include "ui/widgets/busy_guard.h"
#include "ui/widgets/handler_report.h"
#include "ui/widgets/screen_guard.h"

namespace analyzer_ui {

namespace {

// Reads the run environment afresh and rewrites the system state file from it; the state record is
// only scratch output here.
void RefreshSystemState() {
    common::EnvRec env;
    common::CCENV00M(env);
    common::SystemStateRec state;
    common::RefreshSystemStateFile(env, state);
}

// The button is found by object name, so the names must match those given to BuildMenuForm in the
// constructor. The connection belongs to the menu, so it ends when the menu is destroyed.
void OnClick(AnalysisMenuScreen& menu, const char* button, std::function<void()> handler) {
    QObject::connect(menu.findChild<QPushButton*>(button), &QPushButton::clicked, &menu, std::move(handler));
}

// Widgets disabled while it lives, enabled again however it is left.
class Quiet {
public:
    explicit Quiet(std::initializer_list<QWidget*> widgets) : widgets_(widgets) {
        for (QWidget* widget : widgets_) widget->setEnabled(false);
    }
    ~Quiet() {
        for (QWidget* widget : widgets_) widget->setEnabled(true);
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    // Refers to the caller's list, so a Quiet must not outlive that list.
    std::initializer_list<QWidget*> widgets_;
};

// A screen brought forward with `quiet` disabled meanwhile, so that clicks
// queued during the switch do not reach it. A refresh that fails (a full
// disk) is reported and leaves the menu usable.
void BringForward(const char* procedureId, QWidget& screen, std::initializer_list<QWidget*> quiet) {
    ui::RunGuarded(procedureId, [&] {
        {
            // Enabled again at the inner closing brace, before the screen is brought forward, so
            // the controls are live when it shows. If the refresh throws, the destructor still
            // re-enables them.
            const Quiet during(quiet);
            RefreshSystemState();
        }
        ui::BringToFront(screen);
    });
}

}  // namespace

AnalysisMenuScreen::AnalysisMenuScreen(QWidget* parent) : QWidget(parent) {
    setObjectName("frmGetKMenu");
    ui::BuildMenuForm(*this,
                      {{"Command12", "銘柄分析"},
                       {"Command1", "鉤足判定"},
                       {"Command2", "鉤足判定結果確認"},
                       {"Command10", "鉤足グラフ確認"},
                       {"Command7", "環境設定"},
                       {"Command4", "その他の機能"}},
                      {"Command6", "終　　了"});
}

// Each lambda copies `screens`, so the pointers outlive the caller's struct. `menu` is captured by
// reference, which holds because the connections belong to the menu itself.
void ConnectAnalysisMenu(AnalysisMenuScreen& menu, const AnalysisScreens& screens, std::function<void()> beforeEnd) {
    OnClick(menu, "Command12",
            [s = screens] { BringForward("frmGetKMenu_Command12_Click", *s.stocks, {s.stocks->ListView1}); });
    OnClick(menu, "Command1",
            [s = screens, &menu] { BringForward("frmGetKMenu_Command1_Click", *s.conditions, {&menu}); });
    OnClick(menu, "Command2", [s = screens] {
        BringForward("frmGetKMenu_Command2_Click", *s.results, {s.results->ListView1, s.results->ListView2});
    });
    OnClick(menu, "Command10",
            [s = screens, &menu] { BringForward("frmGetKMenu_Command10_Click", *s.chart, {&menu}); });
    OnClick(menu, "Command7", [s = screens] {
        // The screen is brought forward only when the busy guard reports it was entered; otherwise
        // the click is dropped.
        const ui::BusyGuard busy;
        if (busy.entered()) ui::BringToFront(*s.environment);
    });
    OnClick(menu, "Command4", [s = screens] { ui::BringToFront(*s.other); });
    // The hook is moved into the lambda and called after the settings are saved, just before
    // EndProgram.
    OnClick(menu, "Command6", [beforeEnd = std::move(beforeEnd)] {
        ui::RunEndingHandler("frmGetKMenu_Command6_Click", [&] {
            analysis::SaveAnalysisSettingsAtExit();
            if (beforeEnd) beforeEnd();
            common::EndProgram();
        });
    });
}

}  // namespace analyzer_ui
