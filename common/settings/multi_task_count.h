#pragma once
#include <cstdint>
#include <string>

namespace common {

// The bounds of the number of parallel tasks.
inline constexpr std::int32_t kFewestTasks = 1;
inline constexpr std::int32_t kMostTasks = 10;

// The number of parallel tasks of this program, 1..10, from Common\MultiTask
// (Korvane: Common\MultiTaskKsn): the one count that the run environment,
// the split-run builder, the split-run controller and the environment screen
// all use. A value that is not a number or below 1 is stored back as "1", one
// above 10 as "10", so every later reader agrees; a fraction inside the range
// rounds and stays as stored.
std::int32_t ReadMultiTaskCount();

// The same for the setting at `path`, the one the environment screen of
// either program edits.
std::int32_t ReadMultiTaskCount(const std::string& path);

}  // namespace common
