/*
 * Asks TaskStopRequested at most once per kStopLookInterval and latches a true answer, so a
 * consumed stop request stays seen.
 */
#include "common/tasks/task_stop_check.h"

#include "common/tasks/task_files.h"

namespace common {

bool TaskStopCheck::Requested() {
    if (stop_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (lastLook_ && now - *lastLook_ < kStopLookInterval) return false;
    lastLook_ = now;
    stop_ = TaskStopRequested(env_, task_);
    return stop_;
}

}  // namespace common
