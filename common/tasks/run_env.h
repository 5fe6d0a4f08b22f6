#pragma once
#include <string>

#include "common/state/env_rec.h"

namespace common {

// Full set-up of the run environment: command line, program folder, the data
// tree beside it (created where missing) and the number of parallel tasks.
void CCENV00M(EnvRec& env);

// Reads the process's command line into the argument fields.
void CCENV10M(EnvRec& env);

// Per-task paths: work folder Temp/Htm<ppp><ssss>, run and error logs, and the
// page-fetch work files of the task.
void SetTaskWorkPaths(long processNumber, long taskSequence, EnvRec& env);

// The work folder of a task: Temp/Htm<ppp><ssss>.
std::string TaskWorkFolder(const EnvRec& env, long processNumber, long taskSequence);

// The program folder: the folder of the running executable unless set.
std::string ProgramFolder();

}  // namespace common
