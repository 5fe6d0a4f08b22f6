/*
 * Implements the cooperative waits and the chunk arithmetic of split runs. Both waits measure
 * against the monotonic clock and serve the user interface between slices while reading
 * State().CancelRequested. gWaitScale, set only through SetWaitScaleForTests, multiplies every
 * WaitSeconds.
 */
#include "common/tasks/waits.h"

#include <algorithm>
#include <cmath>

#include "common/screens/ui_seam.h"
#include "common/state/run_state.h"
#include "platform/numbers/clock.h"

namespace common {
namespace {

constexpr long kWaitStepMs = 200;

float gWaitScale = 1.0f;

}  // namespace

long WaitStepMilliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    // The negated test also catches NaN and infinity, which get the full 200 ms step.
    if (!(ms < static_cast<float>(kWaitStepMs))) return kWaitStepMs;
    const float half = std::nearbyint(ms / 2.0f);  // default rounding: half to even
    return half > 0 ? static_cast<long>(half) : 0;
}

void SetWaitScaleForTests(float factor) { gWaitScale = factor; }

void WaitSeconds(float seconds) {
    seconds *= gWaitScale;
    // The scale applies before the zero check, so a factor of 0 makes every wait return at once.
    if (!(seconds > 0)) return;
    const long step = WaitStepMilliseconds(seconds);
    const double end = platform::MonotonicSeconds() + static_cast<double>(seconds);
    while (!State().CancelRequested && platform::MonotonicSeconds() < end) {
        platform::SleepMilliseconds(step);
        Ui().pump->ProcessEvents();
    }
}

bool WaitForActivity(platform::ActivityWatch& watch, float seconds) {
    // Short slices keep the user interface served while the watch waits.
    constexpr double kSliceSeconds = 0.02;
    const bool cancelledBefore = State().CancelRequested;
    const double end = platform::MonotonicSeconds() + static_cast<double>(seconds);
    for (;;) {
        const double left = end - platform::MonotonicSeconds();
        if (!(left > 0)) return false;
        // Each slice is at most 20 ms, rounded up to whole milliseconds, so a last remainder of
        // 0.3 ms still waits 1 ms rather than 0.
        if (watch.Wait(static_cast<int>(std::ceil(std::min(left, kSliceSeconds) * 1000)))) return true;
        Ui().pump->ProcessEvents();
        if (State().CancelRequested && !cancelledBefore) return false;
    }
}

long ChunkCount(long rows, long parallelism) {
    if (parallelism < 1) parallelism = 1;
    if (rows < 1 || rows < parallelism) return 1;
    const double n = static_cast<double>(rows);
    // This fallback is kept when no i qualifies, that is when rows / (parallelism × 200) is still
    // above 210.
    double c = static_cast<double>(parallelism) * 200.0;
    for (int i = 1; i <= 200; ++i) {
        const double candidate = static_cast<double>(parallelism) * i;
        if (n / candidate <= 210.0) {
            c = candidate;
            break;
        }
    }
    return static_cast<long>(std::nearbyint(n / c + 0.9999));  // half to even
}

}  // namespace common
