/*
 * Keeps each task to one process through a process lock on the task's file 115. A child takes its
 * lock with HoldTaskLock and parks it in State().taskLock. A parent calls TakeOverTasks before
 * reusing a run. For each task in turn, TakeOverTasks waits for any holder to go, ends it if it
 * stays, and gives up on a cancel or a holder that survives. ProcessLockHolder returning 0 is the
 * sign that a lock is free.
 */
#include "common/tasks/task_lock.h"

#include "common/files/file_numbers.h"
#include "common/files/file_registry.h"
#include "common/logs/logs.h"
#include "common/state/run_state.h"
#include "common/tasks/waits.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/number_format.h"
#include "platform/process/child_process.h"
#include "platform/process/process_lock.h"

namespace common {

namespace {

// How long a process that holds a task lock is given to end by itself, and
// then, ended at once, to be gone.
constexpr double kGraceSeconds = 2.0;
// HoldTaskLock waits for the sum, 12 seconds, which is the longest TakeOverTasks spends on one
// task.
constexpr double kEndSeconds = 10.0;

std::string LockPath(long processNumber, long taskSequence, EnvRec& env) {
    return CFFIL02M({file_number::kTaskLock, processNumber, taskSequence, "", CFFIL03M(file_number::kTaskLock)}, env);
}

std::string TaskText(long taskSequence) {
    return "タスク" + platform::FormatNumber(static_cast<double>(taskSequence), "000");
}

// Waits until no process holds the lock at `path` or `seconds` have passed;
// false on a cancel.
bool WaitForRelease(const std::string& path, double seconds) {
    const double end = platform::MonotonicSeconds() + seconds;
    // The holder is checked before the clock, so a free lock returns true at once. Running out of
    // time also returns true, and the callers check the holder again themselves.
    while (platform::ProcessLockHolder(path) != 0 && platform::MonotonicSeconds() < end) {
        WaitSeconds(0.01f);
        // Each 0.01 s step goes through WaitSeconds, which serves the user interface, so the
        // cancel is checked after every step.
        if (State().CancelRequested) return false;
    }
    return true;
}

}  // namespace

bool HoldTaskLock(long processNumber, long taskSequence, EnvRec& env) {
    const std::string path = LockPath(processNumber, taskSequence, env);
    const double end = platform::MonotonicSeconds() + kGraceSeconds + kEndSeconds;
    for (;;) {
        // An empty result means another process holds the lock. This loop polls every 10 ms and
        // neither serves the interface nor checks for a cancel.
        auto lock = platform::ProcessLock::TryTake(path);
        if (lock) {
            // Moved into the run state, the lock stays with the process after this function
            // returns.
            State().taskLock = std::move(lock);
            return true;
        }
        if (platform::MonotonicSeconds() >= end) break;
        platform::SleepMilliseconds(10);
    }
    WriteErrorLog(State().errorLogOn, State().procedureId, log_tag::kWarning, "00",
                  "タスクは別のプロセスが処理中です: " + TaskText(taskSequence));
    return false;
}

bool TakeOverTasks(long processNumber, long taskCount, EnvRec& env) {
    for (long sequence = 1; sequence <= taskCount; ++sequence) {
        const std::string path = LockPath(processNumber, sequence, env);
        // The holder first gets the grace period to end by itself; a cancel stops the whole
        // take-over.
        if (!WaitForRelease(path, kGraceSeconds)) return false;
        const pid_t holder = platform::ProcessLockHolder(path);
        if (holder == 0) continue;
        WriteErrorLog(State().errorLogOn, State().functionId, log_tag::kWarning, "00",
                      "前回の子プロセスを終了させます: " + TaskText(sequence) + " pid=" + std::to_string(holder));
        // After the forced end, a lock still held fails the take-over, and the later tasks are not
        // checked.
        platform::EndNow(holder);
        if (!WaitForRelease(path, kEndSeconds)) return false;
        if (platform::ProcessLockHolder(path) != 0) {
            WriteErrorLog(State().errorLogOn, State().functionId, log_tag::kWarning, "00",
                          "前回の子プロセスを終了できません: " + TaskText(sequence));
            return false;
        }
    }
    return true;
}

}  // namespace common
