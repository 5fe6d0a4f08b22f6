#pragma once

#include "common/state/env_rec.h"

namespace common {

// Reads the log switch file (file number 20003) into the switches that
// LogSwitch gives; no file: switch 1 only.
void LoadLogSwitches(EnvRec& env);

}  // namespace common
