#pragma once
#include <string>

#include "common/state/env_rec.h"

namespace common {

// Gathers the task files of file number FNameIdx written by the split run of
// process ProcIdx (in task order, each in file order) into the one result
// file (process 0, sequence 0, `extension` or the number's default), then
// deletes the task files. Mode "1" starts the result afresh; any other mode
// keeps its old lines in front. A run cut short is finished by the next call:
// no line is lost or gathered twice. Always true.
bool CUMRG41M(long FNameIdx, long ProcIdx, const std::string& extension, const std::string& mode, EnvRec& env);

}  // namespace common
