// A whole judgement run with the real Korvane as the child copies: the parent
// runs in this process, so that a test can cancel it or kill one of its
// children at a chosen moment.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/results/judge_result_file.h"
#include "analysis/results/part_results.h"
#include "analysis/run/analysis_parts.h"
#include "analysis/run/batch_runner.h"
#include "common/files/file_registry.h"
#include "common/settings/batch_request.h"
#include "common/settings/settings.h"
#include "common/startup/batch_chain.h"
#include "common/startup/program_parts.h"
#include "common/tasks/task_files.h"
#include "tests/analysis/run/judgement_run_fixture.h"
#include "tests/apps/child_signaller.h"
#include "tests/apps/judgement_installation.h"
#include "tests/support/judgement_market.h"
#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using judgement_e2e::Installation;

// Freezes the children as part 1 judges its first company, presses cancel,
// and lets them go on once the parent has asked part 1 to stop: part 1 then
// stops short however loaded the machine is, where a child left running
// could finish its part before the parent looked.
class CancelWhileFrozen : public common::EventPump {
public:
    explicit CancelWhileFrozen(common::EnvRec& env)
        : stopRequest_(common::CFFIL02M({113, Installation::kProcess, 1, "M", common::CFFIL03M(113)}, env)),
          freezer_(
              SIGSTOP,
              [firstPart = analysis::PartResultPath(env, Installation::kProcess, 1, "JPN")] {
                  std::error_code ec;
                  return fs::file_size(firstPart, ec) >= analysis::kKagiJudgeRecSize && !ec;
              },
              [](const std::string&) { return true; }) {}
    ~CancelWhileFrozen() override { Thaw(); }
    CancelWhileFrozen(const CancelWhileFrozen&) = delete;
    CancelWhileFrozen& operator=(const CancelWhileFrozen&) = delete;

    bool froze() const { return freezer_.signalled(); }

    void ProcessEvents() override {
        if (thawed_ || !freezer_.signalled()) return;
        common::State().CancelRequested = true;
        if (frozenAt_ == Clock::time_point{}) frozenAt_ = Clock::now();
        // A parent that never asked would leave the children frozen for ever.
        if (fs::exists(stopRequest_) || Clock::now() - frozenAt_ > 30s) Thaw();
    }

private:
    using Clock = std::chrono::steady_clock;
    void Thaw() {
        if (thawed_) return;
        thawed_ = true;
        for (const pid_t pid : freezer_.pids()) kill(pid, SIGCONT);
    }

    const std::string stopRequest_;
    Clock::time_point frozenAt_{};
    bool thawed_ = false;
    e2e::ChildSignaller freezer_;
};

bool SomePartUnfinished(common::EnvRec& env) {
    for (long sequence = 1; sequence <= 3; ++sequence) {
        common::TSDRec task;
        if (common::CFTSD10M(102, "", analysis_test::JudgementRunSetup::kProcess, sequence, "", env, task) &&
            task.TaskStatus != "Z") {
            return true;
        }
    }
    return false;
}

// An uninterrupted run gives the judgement files; a run whose child is
// killed mid-part, and a run cancelled and resumed through the resume offer,
// give the same files byte for byte.
TEST(JudgementEndToEnd, InterruptedRunsGiveTheFilesOfAnUninterruptedOne) {
    // Long series, so that a part is still judging when the killer acts,
    // also on a busy machine.
    constexpr long kLongRows = 16 * judgement_e2e::kRows;
    std::map<std::string, std::string> reference;
    {
        Installation run(kLongRows);
        analysis::RunBatch();
        EXPECT_TRUE(run.ui.presenter->boxes.empty());
        reference = run.ExpectCompleteRun();
        ASSERT_EQ(reference.size(), 2u);
        EXPECT_GE(reference["40001"].size(), 30 * analysis::kKagiJudgeRecSize);
        EXPECT_GT(reference["40002"].size(), 0u);
    }
    {
        Installation run(kLongRows);
        {
            const std::string results = analysis::PartResultPath(run.env, Installation::kProcess, 2, "JPN");
            // As soon as part 2 has judged a company.
            const e2e::ChildSignaller killer(
                SIGKILL,
                [&results] {
                    std::error_code ec;
                    return fs::file_size(results, ec) >= analysis::kKagiJudgeRecSize && !ec;
                },
                [](const std::string& sequence) { return sequence == "002"; });
            analysis::RunBatch();
            ASSERT_TRUE(killer.signalled());
        }
        EXPECT_NE(run.ErrorLog().find("子プロセスが報告なしで終了しました: タスク002"), std::string::npos);
        EXPECT_EQ(run.ExpectCompleteRun(), reference);
    }
    {
        Installation run(kLongRows);
        const auto cancel = std::make_shared<CancelWhileFrozen>(run.env);
        run.InstallUi(cancel);
        analysis::RunBatch();
        ASSERT_TRUE(cancel->froze());
        ASSERT_EQ(run.ui.presenter->boxes.size(), 1u);
        EXPECT_EQ(run.ui.presenter->boxes[0].text, "罫線・鉤足（国内）の判定処理を中断します。　");
        EXPECT_EQ(run.Ctr().Step, "02");
        EXPECT_TRUE(SomePartUnfinished(run.env));
        EXPECT_NE(common::ReadSetting("MirControl\\Common\\Batch"), common::EncodeBatchRequest({}));

        run.InstallUi();
        run.ui.presenter->answers = {1};
        EXPECT_TRUE(common::ResumeInterruptedRun());
        EXPECT_EQ(run.ExpectCompleteRun(), reference);
    }
}

}  // namespace
