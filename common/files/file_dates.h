#pragma once
#include <string>

#include "common/state/env_rec.h"
#include "platform/numbers/date.h"

namespace common {

// Last-modified date and time of a file; a missing file is error 53.
platform::DateTime CFILUD0M(const std::string& path);

// Whether the data file exists, with its last-modified time when it does.
bool GetDataFileDate(long fileNumber, long processNumber, long sequence, const std::string& namePart,
                     const std::string& extension, platform::DateTime& dateTime, EnvRec& env);

}  // namespace common
