/*
 * Fills a fresh environment record, exports settings groups 1 to 3 and 5 to 7 through it,
 * refreshes the system state file, then empties both analysis tables held in the run state.
 */
#include "analysis/run/analysis_exit.h"

#include "common/settings/settings_group.h"
#include "common/settings/system_state_file.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"

namespace analysis {

void SaveAnalysisSettingsAtExit() {
    common::EnvRec env;
    common::CCENV00M(env);
    for (const int group : {1, 2, 3, 5, 6, 7}) common::ExportSettingsGroup(group, env);
    common::SystemStateRec state;
    common::RefreshSystemStateFile(env, state);
    common::State().analysisTable.clear();
    common::State().analysisIndexTable.clear();
}

}  // namespace analysis
