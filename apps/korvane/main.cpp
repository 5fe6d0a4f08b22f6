/*
 * Starts the Korvane program: calls platform::KeepFreedMemory, then hands the analysis parts and
 * the arguments to common::ProgramMain.
 */
#include "analysis/run/analysis_parts.h"
#include "common/startup/main_startup.h"
#include "platform/process/memory_policy.h"

int main(int argc, char** argv) {
    platform::KeepFreedMemory();
    return common::ProgramMain("Korvane", true, analysis::AnalysisProgramParts(), SCREENS_MODULE, argc, argv);
}
