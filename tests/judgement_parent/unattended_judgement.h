#pragma once
// The requested judgement run unattended, as Korvane's interactive copy runs
// it, with the real Korvane of the program folder as the child copies.
#include <string>

#include "analysis/run/analysis_parts.h"
#include "analysis/run/batch_runner.h"
#include "common/files/log_switch_file.h"
#include "common/startup/program_parts.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"

namespace testsupport {

// Runs the judgement requested in the settings in `programFolder` (empty:
// the folder of this executable).
inline void RunUnattendedJudgement(const std::string& programFolder = "") {
    common::RunState& state = common::State();
    if (!programFolder.empty()) state.programFolder = programFolder;
    state.programTitle = "Korvane";
    state.isKorvane = true;
    state.ExeName = "Korvane";
    common::InstallProgramParts(analysis::AnalysisProgramParts());
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(0, 0, env);
    common::LoadLogSwitches(env);
    state.env = env;
    analysis::RunBatch();
}

}  // namespace testsupport
