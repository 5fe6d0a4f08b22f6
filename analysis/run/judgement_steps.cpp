#include "analysis/run/judgement_steps.h"

#include <any>

#include "analysis/results/judge_aggregation.h"
#include "analysis/results/judge_result_file.h"
#include "analysis/results/part_results.h"
#include "analysis/run/analysis_info.h"
#include "common/files/file_registry.h"

namespace analysis {

namespace {

// Also a failed part ("E") is made whole again: deleting its files would lose
// the results that an earlier resume already folded into its list.
void RecoverPart(marketdata::SplitRun& run, const marketdata::SplitRunPart& part) {
    RecoverPartFiles(run.env, run.msg, part.procIdx, part.sequence, run.country);
}

// What a step of the run's aggregation leaves in memory for the next ones.
JudgeResultsAhead& ResultsAhead(marketdata::SplitRun& run) {
    if (!run.kindAhead.has_value()) run.kindAhead = JudgeResultsAhead{};
    return std::any_cast<JudgeResultsAhead&>(run.kindAhead);
}

// A part done while others are still judged is read for the gathering then,
// while the parent would only wait.
void ReadResultsAhead(marketdata::SplitRun& run, long sequence) {
    ReadPartResultsAhead(kJudgeResultFileNumber, run.processNumber, sequence, common::CFFIL03M(kJudgeResultFileNumber),
                         run.country, run.env, ResultsAhead(run));
}

bool JudgeParts(marketdata::SplitRun& run) {
    return marketdata::RunPartsInChildren(run, RecoverPart, run.processName + "の判定処理を中断します。　", false,
                                          ReadResultsAhead);
}

bool BuildAnalysisInfo(marketdata::SplitRun& run) {
    AMNCM00M(run.env, run.msg);
    return true;
}

bool GatherResults(marketdata::SplitRun& run) {
    CFKGRMRM(kJudgeResultFileNumber, run.processNumber, common::CFFIL03M(kJudgeResultFileNumber), run.country, run.env,
             run.msg, &ResultsAhead(run));
    return true;
}

// The gathering is complete once step 07 is recorded: only then may the
// parts' results go (a repeat of this step finds them gone, harmlessly).
bool SortResults(marketdata::SplitRun& run) {
    // The parts' results are freed while the sort works; the step is over
    // only when they are gone.
    common::DeferredRemovals removals;
    DeletePartResults(kJudgeResultFileNumber, run.processNumber, run.env, removals);
    CFKGRSTM(run.msg, run.env, run.country, &ResultsAhead(run));
    removals.Finish();
    return true;
}

bool TallyResults(marketdata::SplitRun& run) {
    AKSUM21M(run.env, run.msg, run.country, &ResultsAhead(run));
    return true;
}

}  // namespace

// Steps 01 to 09, in order.
const marketdata::SplitRunStep kJudgementSteps[9] = {
    marketdata::SplitCompaniesIntoParts,
    JudgeParts,
    marketdata::GatherPartLists,
    marketdata::ApplyPartLists,
    BuildAnalysisInfo,
    GatherResults,
    SortResults,
    TallyResults,
    marketdata::FinishSplitRun,
};

}  // namespace analysis
