/*
 * Tests the wait helpers. WaitStepMilliseconds picks the sleep step for a wait, WaitSeconds is
 * expected to sleep in those steps and run the installed event pump after each one, stopping early
 * once the shared cancel flag is set, and ChunkCount splits rows among parallel tasks. The fixture
 * installs a counting pump through InstallUi and clears CancelRequested both before and after each
 * test, because that flag lives in the shared run state and would otherwise carry over into the
 * next test. Step lengths are measured from the pump's recorded call times, and the upper bounds
 * on elapsed time are loose so a slow machine does not fail them.
 */
#include "common/tasks/waits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "common/screens/ui_seam.h"
#include "common/state/run_state.h"
#include "platform/numbers/clock.h"

namespace {

// Counts its calls, notes when they happen and, from call `cancelAt` on, sets
// the cancel flag as the progress form's cancel handler would.
class CancellingPump : public common::EventPump {
public:
    // The time is recorded first, so times.size() already counts this call when it is compared
    // with cancelAt; with cancelAt 3, the third call sets the flag.
    void ProcessEvents() override {
        times.push_back(platform::MonotonicSeconds());
        // A cancelAt of 0 or less never sets the flag.
        if (cancelAt > 0 && static_cast<long>(times.size()) >= cancelAt) {
            common::State().CancelRequested = true;
        }
    }
    long calls() const { return static_cast<long>(times.size()); }

    long cancelAt = 0;
    // MonotonicSeconds at each call, in call order; the tests subtract neighbouring entries to
    // measure step lengths.
    std::vector<double> times;
};

class WaitSecondsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is in the shared run state, so an earlier test may have left it set.
        common::State().CancelRequested = false;
        pump = std::make_shared<CancellingPump>();
        // Only the third seam, the event pump, is filled; the other four stay null.
        common::InstallUi({nullptr, nullptr, pump, nullptr, nullptr});
    }
    void TearDown() override {
        // An empty seam set detaches the pump, so later tests do not count into this fixture's
        // object.
        common::InstallUi({});
        common::State().CancelRequested = false;
    }

    // Seconds that WaitSeconds(seconds) takes.
    double Timed(float seconds) {
        const double start = platform::MonotonicSeconds();
        common::WaitSeconds(seconds);
        return platform::MonotonicSeconds() - start;
    }

    std::shared_ptr<CancellingPump> pump;
};

// Waits of 0.2 s or more step by 200 ms, and shorter waits step by half the wait, rounded half to
// even. For example, 0.1 s gives 100 / 2 = 50, while zero, negative and sub-millisecond waits give
// 0.
TEST(WaitStep, IsHalfTheWaitBelow200Milliseconds) {
    EXPECT_EQ(common::WaitStepMilliseconds(10.0f), 200);
    EXPECT_EQ(common::WaitStepMilliseconds(1.0f), 200);
    EXPECT_EQ(common::WaitStepMilliseconds(0.2f), 200);
    EXPECT_EQ(common::WaitStepMilliseconds(0.1f), 50);
    EXPECT_EQ(common::WaitStepMilliseconds(0.199f), 100);  // 99.5 -> 100 (even)
    EXPECT_EQ(common::WaitStepMilliseconds(0.005f), 2);    // 2.5 -> 2 (even)
    EXPECT_EQ(common::WaitStepMilliseconds(0.003f), 2);    // 1.5 -> 2 (even)
    EXPECT_EQ(common::WaitStepMilliseconds(0.001f), 0);    // 0.5 -> 0 (even)
    EXPECT_EQ(common::WaitStepMilliseconds(0.0004f), 0);   // a bare yield
    EXPECT_EQ(common::WaitStepMilliseconds(0.0f), 0);
    EXPECT_EQ(common::WaitStepMilliseconds(-1.0f), 0);
}

// NaN must take the same early return as zero or less, so the pump count stays at 0 after all
// three waits.
TEST_F(WaitSecondsTest, ZeroOrLessReturnsAtOnceWithoutPumping) {
    EXPECT_LT(Timed(0.0f), 0.05);
    EXPECT_LT(Timed(-3.0f), 0.05);
    EXPECT_LT(Timed(std::numeric_limits<float>::quiet_NaN()), 0.05);
    EXPECT_EQ(pump->calls(), 0);
}

// The step for 0.4 ms is 0, so the wait yields instead of sleeping but still pumps at least once;
// the upper bound only catches a wait that never ends.
TEST_F(WaitSecondsTest, TinyWaitReturnsFast) {
    const double elapsed = Timed(0.0004f);
    EXPECT_GE(elapsed, 0.0004);
    EXPECT_LT(elapsed, 0.5);
    EXPECT_GE(pump->calls(), 1);  // bare yields, each followed by a pump
}

// The first pump comes after one 50 ms step and the second after another, which reaches the 100
// ms; 0.049 leaves room for clock rounding.
TEST_F(WaitSecondsTest, ATenthOfASecondTakesTwoStepsOf50Milliseconds) {
    const double start = platform::MonotonicSeconds();
    common::WaitSeconds(0.1f);
    const double elapsed = platform::MonotonicSeconds() - start;
    EXPECT_GE(elapsed, 0.1);
    EXPECT_LT(elapsed, 2.0);
    ASSERT_EQ(pump->calls(), 2);
    EXPECT_GE(pump->times[0] - start, 0.049);
    EXPECT_GE(pump->times[1] - pump->times[0], 0.049);
}

// The wait is only checked between steps, so it may overrun the request by up to one step, here
// about 100 ms.
TEST_F(WaitSecondsTest, LongerWaitsStepBy200Milliseconds) {
    const double elapsed = Timed(0.3f);
    EXPECT_GE(elapsed, 0.3);
    EXPECT_LT(elapsed, 3.0);
    ASSERT_EQ(pump->calls(), 2);  // 200 ms, then 400 ms >= 300 ms
    EXPECT_GE(pump->times[1] - pump->times[0], 0.199);
}

// The 30 s request is far beyond the 10 s bound, so only the cancel raised inside the third pump
// can end the wait in time.
TEST_F(WaitSecondsTest, CancelSetDuringThePumpEndsTheWait) {
    pump->cancelAt = 3;
    const double elapsed = Timed(30.0f);
    EXPECT_EQ(pump->calls(), 3);
    EXPECT_LT(elapsed, 10.0);
    EXPECT_GE(elapsed, 0.59);                      // three steps of 200 ms
    EXPECT_TRUE(common::State().CancelRequested);  // read, never cleared
}

// An already set flag is seen before the first step, so there is neither a sleep nor a pump.
TEST_F(WaitSecondsTest, CancelAlreadySetReturnsAtOnce) {
    common::State().CancelRequested = true;
    EXPECT_LT(Timed(30.0f), 0.5);
    EXPECT_EQ(pump->calls(), 0);
}

// The expected values follow this rule: take the smallest i for which rows / (parallelism × i)
// fits (210 does, 210.5 does not), add 0.9999, and round to nearest. For example, 421 rows over 2
// tasks fail at i = 1 (210.5), and at i = 2 they give 105.25 + 0.9999 = 106.25, which rounds to
// 106.
TEST(ChunkCount, FollowsTheWorkedExamples) {
    EXPECT_EQ(common::ChunkCount(1000, 2), 168);  // i = 3: 166.67 + 0.9999 -> 168
    EXPECT_EQ(common::ChunkCount(420, 2), 211);   // i = 1: 210 + 0.9999 -> 211
    EXPECT_EQ(common::ChunkCount(1, 2), 1);       // fewer rows than tasks
    EXPECT_EQ(common::ChunkCount(10, 2), 6);      // exact quotient 5 gives 6
    EXPECT_EQ(common::ChunkCount(53, 10), 6);     // 5.3 gives 6
    EXPECT_EQ(common::ChunkCount(56, 10), 7);     // 5.6 gives 7
    EXPECT_EQ(common::ChunkCount(421, 2), 106);   // i = 2: 105.25 -> 106
    EXPECT_EQ(common::ChunkCount(11, 2), 6);      // 5.5 + 0.9999 -> 6
}

// Zero or negative rows give 1, never 0. A million rows on one task exceed the limit for every i,
// so the fallback divisor applies: 5000 + 0.9999 rounds to 5001.
TEST(ChunkCount, EdgesOfTheArguments) {
    EXPECT_EQ(common::ChunkCount(0, 2), 1);
    EXPECT_EQ(common::ChunkCount(-5, 1), 1);
    EXPECT_EQ(common::ChunkCount(2, 2), 2);  // 1 + 0.9999 -> 2
    EXPECT_EQ(common::ChunkCount(5, 0), 6);  // parallelism below 1 counts as 1
    EXPECT_EQ(common::ChunkCount(5, -4), 6);
    EXPECT_EQ(common::ChunkCount(1000000, 1), 5001);  // no i fits: c = 200
    EXPECT_EQ(common::ChunkCount(210, 1), 211);
    EXPECT_EQ(common::ChunkCount(211, 1), 106);  // i = 2: 105.5 + 0.9999 -> 106
}

}  // namespace
