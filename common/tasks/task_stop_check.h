#pragma once
#include <chrono>
#include <optional>

#include "common/state/env_rec.h"
#include "common/tasks/task_records.h"

namespace common {

// TaskStopRequested for a loop over pages, which a nearby site serves in a
// millisecond: it asks at the first call and then at most once every
// kStopLookInterval, so that reading the settings store and the stop file
// does not take a share of every page, while a stop is still seen well
// within the time a user waits for it. A stop once seen stays seen.
class TaskStopCheck {
public:
    static constexpr std::chrono::milliseconds kStopLookInterval{50};

    TaskStopCheck(EnvRec& env, const TSDRec& task) : env_(env), task_(task) {}
    bool Requested();

private:
    EnvRec& env_;
    const TSDRec& task_;
    std::optional<std::chrono::steady_clock::time_point> lastLook_;
    bool stop_ = false;
};

}  // namespace common
