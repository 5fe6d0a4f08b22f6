/*
 * Provides the two collector commands of the other-functions screen: rebuilding the code master
 * and building the industry price series. It also provides the export of the market choices. Each
 * command must pass the exclusive collection check and an OK/Cancel question, then runs its work
 * inside RunMarkedBatch under the program's own run mark and reports the outcome in a message box.
 * Connect wires a screen button so its work runs through RunHandler under a busy guard, and the
 * button gets the focus back afterwards.
 */
#include "collector_ui/collector_functions.h"

#include <QPushButton>
#include <string>

#include "collect/industry/industry_series.h"
#include "common/files/data_file.h"
#include "common/logs/message_box.h"
#include "common/logs/progress.h"
#include "common/screens/message_style.h"
#include "common/screens/ui_seam.h"
#include "common/settings/settings.h"
#include "common/settings/settings_group.h"
#include "common/startup/batch_chain.h"
#include "common/startup/run_control.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/companies/industry_list.h"
#include "platform/files/file_system.h"
#include "ui/screens/other_functions_screen.h"
#include "ui/widgets/busy_guard.h"
#include "ui/widgets/handler_report.h"

namespace collector_ui {

namespace {

constexpr const char* kNoIndustries = "業種情報が存在しません。　";
constexpr const char* kNoIndustrySeries = "作成された業種別株価時系列データはありませんでした。　";

// Merges the industry lists of the collected company lists and builds the
// code master from them; false when there was no industry to build from.
bool RebuildCodeMaster(std::string& stepId) {
    common::EnvRec env;
    common::CCENV00M(env);
    common::MSGRec msg;
    stepId = "CFIDXI0M";
    // stepId is set before each step, so it always names the step in progress.
    marketdata::CFIDXI0M(env, msg);
    const std::string list = common::BuildDataFilePath(marketdata::kIndustryListFileNumber, 0, 0, "", "", env);
    // Without the industry list file, CFCDMI0M is not run and the caller shows kNoIndustries.
    if (!platform::FileExists(list)) return false;
    stepId = "CFCDMI0M";
    marketdata::CFCDMI0M(marketdata::kIndustryListFileNumber, 0, "", env, msg);
    return true;
}

void InitCodeMaster() {
    if (!common::CheckExclusiveCollection()) return;
    if (common::AskOkCancel("収集した企業一覧の業種情報から、コードマスターを作成し直します。　\r\n\r\n"
                            "宜しいですか？　",
                            33) != 1) {
        return;
    }
    // built turns true only when the lambda runs and finds the list; otherwise the warning
    // follows.
    bool built = false;
    common::RunMarkedBatch(common::OwnRunMark(), [&built](std::string& stepId) { built = RebuildCodeMaster(stepId); });
    if (!built) {
        common::ShowWarning(kNoIndustries, common::msg_style::kExclamation);
        return;
    }
    common::ShowNotice("コードマスターの初期化が終了しました。　", 64);
}

void BuildIndustrySeries() {
    if (!common::CheckExclusiveCollection()) return;
    if (common::AskOkCancel("業種別株価時系列データを作成します。宜しいですか？　", 33) != 1) return;
    // written stays 0 unless AHPID00M runs and returns a count.
    long written = 0;
    common::RunMarkedBatch(common::OwnRunMark(), [&written](std::string& stepId) {
        stepId = "AHPID00M";
        written = collect::AHPID00M();
    });
    // A cancelled or failed build is no completion.
    if (common::ReadSetting("MirControl\\Common\\Cancel") == "1") return;
    // The run log names each industry that was not built, and why.
    if (written == 0) {
        common::ShowWarning(kNoIndustrySeries, common::msg_style::kExclamation);
        return;
    }
    common::ShowNotice("業種別株価時系列データを作成しました。　", 64);
}

void Connect(ui::OtherFunctionsScreen& screen, const char* button, const char* procedureId, void (*work)()) {
    // button and procedureId are captured as pointers to the string literals passed in
    // ConnectCollectorFunctions; screen is captured by reference, so it must outlive the
    // connection.
    QObject::connect(screen.button(button), &QPushButton::clicked, &screen, [&screen, button, procedureId, work] {
        const ui::BusyGuard busy;
        if (!busy.entered()) return;
        ui::RunHandler(procedureId, work);
        // The focus returns to the pressed button after the work, whatever its outcome.
        screen.button(button)->setFocus();
    });
}

}  // namespace

// Both commands are found by the object names of the other-functions screen's buttons.
void ConnectCollectorFunctions(ui::OtherFunctionsScreen& screen) {
    Connect(screen, "HelpCommand1", "frmGetHelp_HelpCommand1_Click", InitCodeMaster);
    Connect(screen, "HelpCommand5", "frmGetHelp_HelpCommand5_Click", BuildIndustrySeries);
}

// Exports settings group 7 with a freshly prepared environment; BuildScreens passes this function
// to the other-functions screen's Restore.
void ExportMarketChoices() {
    common::EnvRec env;
    common::CCENV00M(env);
    common::ExportSettingsGroup(7, env);
}

}  // namespace collector_ui
