/*
 * Runs the domestic industry series build as a standalone task. It clears the cancel flag, opens
 * the progress form with its caption, creates the run-end object and the environment, and logs the
 * start. It then returns the count of industry series written by AHPID30M.
 */
#include <string>

#include "collect/industry/industry_series.h"
#include "common/logs/logs.h"
#include "common/logs/run_end.h"
#include "common/screens/ui_seam.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"

namespace collect {

namespace {

constexpr const char* kOwnId = "AHPID00M";
constexpr const char* kForm = "FormProgress1";

}  // namespace

long AHPID00M() {
    common::ProcedureIdGuard guard(kOwnId);
    common::State().CancelRequested = false;
    const std::string processName = common::State().context.processName;
    common::MSGRec msg;
    msg.ProgressForm = &common::Ui().progress->Show(kForm);
    msg.DisplayOn = true;
    msg.Caption = "業種別株価時系列データ（国内）の作成";
    common::ShowProgress(msg);
    // Created before the work starts, so it stays in scope for the entire AHPID30M call.
    const common::RunEnd end(kOwnId, processName, kForm);

    common::EnvRec env;
    common::CCENV00M(env);
    common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kStart, "00",
                        std::string(kOwnId) + " Start : " + processName);
    return AHPID30M(env, msg);
}

}  // namespace collect
