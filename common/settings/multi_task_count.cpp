/*
 * Reads the number of parallel tasks from the settings, choosing the key by which program is
 * running. When the stored value lies outside the bounds, the clamped value is written back.
 */
#include "common/settings/multi_task_count.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "platform/numbers/integer_round.h"
#include "platform/numbers/numeric_text.h"

namespace common {

std::int32_t ReadMultiTaskCount() {
    return ReadMultiTaskCount(State().isKorvane ? "MirControl\\Common\\MultiTaskKsn" : "MirControl\\Common\\MultiTask");
}

std::int32_t ReadMultiTaskCount(const std::string& path) {
    const std::optional<double> value = platform::ParseDouble(ReadSetting(path));
    // Text that does not parse counts as 0, which the clamp then raises to 1. A parsed fraction is
    // turned into a whole number by ToLong.
    const std::int32_t count = value ? platform::ToLong(*value) : 0;
    // Stored back so that a hand-edited value gives every reader one count.
    const std::int32_t bounded = std::clamp(count, kFewestTasks, kMostTasks);
    // Only a value the clamp changed is written, so an in-range fraction such as "2.4" stays as it
    // was stored.
    if (bounded != count) WriteSetting(path, std::to_string(bounded));
    return bounded;
}

}  // namespace common
