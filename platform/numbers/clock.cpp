/*
 * Reads the steady clock as seconds in a double and pauses the calling thread, yielding instead
 * for a wait of zero or less.
 */
#include "platform/numbers/clock.h"

#include <chrono>
#include <thread>

namespace platform {

double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepMilliseconds(long milliseconds) {
    if (milliseconds <= 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
