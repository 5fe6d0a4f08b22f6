/*
 * Runs, in a fixed order, the first steps of the user's start: the procedure ID, the stale run
 * mark turned into a cancel, the environment, paths, log switches and the screens' control record.
 */
#include "common/startup/interactive_start.h"

#include "common/files/log_switch_file.h"
#include "common/startup/run_control.h"
#include "common/state/run_state.h"
#include "common/tasks/ctr_file.h"
#include "common/tasks/run_env.h"

namespace common {

namespace {

// The processing-control record of the screens.
constexpr long kScreenProcess = 8;

}  // namespace

void PrepareInteractiveStart(const char* procedureId, EnvRec& env) {
    State().procedureId = procedureId;
    ClearOwnRunMark();
    CCENV00M(env);
    // Process 0, task 0 selects the interactive copy's paths, not a split run's task.
    SetTaskWorkPaths(0, 0, env);
    LoadLogSwitches(env);
    CtrRec control;
    ReadCtrRec(kScreenProcess, env, control);
}

}  // namespace common
