/*
 * Delegates to common::CheckExclusiveStart, passing true for this program.
 */
#include "analysis/run/exclusive_run.h"

#include "common/startup/run_control.h"

namespace analysis {

bool CheckExclusiveRun() { return common::CheckExclusiveStart(true); }

}  // namespace analysis
