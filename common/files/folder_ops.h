#pragma once
#include <string>

#include "common/state/env_rec.h"

namespace common {

// Folders of the data tree and of the tasks' work. Paths use "/"; a failure
// of the platform raises a TrappedError to the caller.

// Creates the missing folders of the data tree.
void CFDIR11M(EnvRec& env);

// Creates base + namePart when it is missing (one level; the parent must exist).
void CFDIR21M(const std::string& base, const std::string& namePart, const std::string& ignored, int attribute);

// Removes the folder base + namePart when it exists.
void CFDIRD0M(const std::string& base, const std::string& namePart, const std::string& ignored, int attribute);

// Removes a work folder with every file its processes left in it (the work
// files and fresh copies of a killed child among them). TrappedError when a
// file or the folder cannot be removed.
void RemoveWorkFolder(const std::string& folder);

}  // namespace common
