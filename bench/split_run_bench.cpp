// Runs 100 tasks whose children only report, at parallelism 10, and prints
// the controller's time per task. Run by hand: bench_split_run [tasks] [parallelism]
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "common/tasks/split_run_controller.h"
#include "common/tasks/task_files.h"
#include "platform/numbers/clock.h"
#include "tests/support/program_folder.h"
#include "tests/support/scoped_env.h"

int main(int argc, char** argv) {
    const long tasks = argc > 1 ? std::stol(argv[1]) : 100;
    const long parallelism = argc > 2 ? std::stol(argv[2]) : 10;
    // Process number under which the control record and all task records are written.
    constexpr long kProcess = 21;

    testsupport::ProgramFolder folder;
    // These variables are inherited by the child processes; with these values the children only
    // report.
    testsupport::ScopedEnv mode("MIR_FAKE_CHILD", "done");
    testsupport::ScopedEnv fast("MIR_FAKE_CHILD_QUICK", "1");
    // FAKE_CHILD_EXE is a path given at build time. The copy gets the name that ExeName is set to
    // on the next line.
    std::filesystem::copy_file(FAKE_CHILD_EXE, folder.program() / "fake_child");
    common::State().ExeName = "fake_child";
    common::EnvRec env;
    common::CCENV00M(env);
    common::SetTaskWorkPaths(0, 0, env);
    // The parallelism is stored as the MultiTask setting and is also set as SlotCount on the
    // control record.
    common::WriteSetting("MirControl\\Common\\MultiTask", std::to_string(parallelism));

    common::TSCRec control;
    common::InitTaskControlRec(kProcess, tasks, env, control);
    control.SlotCount = static_cast<int>(parallelism);
    common::CFTSC50M(kProcess, "", env, control);
    for (long i = 1; i <= tasks; ++i) {
        common::TSDRec task;
        common::InitTaskDetailRec(kProcess, i, env, control, task);
        // Slots are dealt out in turn: at parallelism 10, tasks 1 to 10 get slots 1 to 10, and
        // task 11 gets slot (10 % 10) + 1 = 1.
        task.TaskSlot = static_cast<int>((i - 1) % parallelism + 1);
        common::CFTSD50M(kProcess, i, env, task);
    }

    common::MSGRec msg;
    // Only the controller run CCTSC50M falls inside the timed span.
    const double start = platform::MonotonicSeconds();
    common::CCTSC50M(kProcess, env, msg);
    const double seconds = platform::MonotonicSeconds() - start;
    common::TSCRec after;
    // Reads the control record back to learn how many tasks were counted done.
    common::CFTSC10M(kProcess, env, after);
    std::printf("%ld tasks at parallelism %ld: %.2f s in all, %.1f ms per task, %d done\n", tasks, parallelism, seconds,
                seconds * 1000 / static_cast<double>(tasks), after.DoneCount);
    // Exits with 1 unless every task was counted done.
    return after.DoneCount == tasks ? 0 : 1;
}
