/*
 * Fills a ProgramParts with this program's child dispatcher SubMenu and batch runner RunBatch.
 */
#include "analysis/run/analysis_parts.h"

#include "analysis/run/batch_runner.h"
#include "analysis/run/child_dispatch.h"

namespace analysis {

common::ProgramParts AnalysisProgramParts() {
    common::ProgramParts parts;
    parts.subMenu = SubMenu;
    parts.batchRunner = RunBatch;
    return parts;
}

}  // namespace analysis
