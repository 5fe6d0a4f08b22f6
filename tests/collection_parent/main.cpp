// A stand-in for Mirelda's interactive copy in crash trials: it runs the
// requested collection chain in the program folder it lies in, with the real
// Mirelda beside it as the child copies, unattended. A chain left by a killed
// copy is taken up where it stopped, as the user's resume would.
#include "collect/collection_parts.h"
#include "common/files/log_switch_file.h"
#include "common/startup/batch_chain.h"
#include "common/startup/program_parts.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "common/tasks/task_files.h"

int main() {
    common::RunState& state = common::State();
    state.programTitle = "Mirelda";
    state.ExeName = "Mirelda";
    common::InstallProgramParts(collect::CollectionProgramParts());
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(0, 0, env);
    common::LoadLogSwitches(env);
    state.env = env;
    common::RunCollectionBatch();
    return 0;
}
