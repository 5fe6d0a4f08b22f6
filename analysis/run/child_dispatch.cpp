/*
 * Dispatches a child copy's task. It begins the task, checks that the process is the judgement
 * process and that the country's market is a stock market, then judges the part with AKAGI32M.
 * Only a true result ends the task normally. Any other path, including a trapped error, reaches
 * FailChildTask.
 */
#include "analysis/run/child_dispatch.h"

#include "analysis/kagi/judgement_process.h"
#include "analysis/run/part_judgement.h"
#include "common/logs/progress.h"
#include "common/markets/markets.h"
#include "common/startup/sub_menu.h"
#include "common/state/procedure_guard.h"
#include "platform/trapped_error.h"

namespace analysis {

namespace {

// A country is judged only when its market is a stock market.
bool IsJudgedCountry(long countryIndex) { return common::IsStockMarket(common::MarketOfCountryIndex(countryIndex)); }

}  // namespace

void SubMenu(long processNumber, long taskSequence, common::TSDRec& task, common::EnvRec& env) {
    common::ProcedureIdGuard guard("SubMenu");
    // Starts as an empty error, so failures without a throw report it as it is.
    platform::TrappedError trapped(0, "", "SubMenu");
    try {
        common::MSGRec msg;
        const common::ChildProcess child = common::BeginChildTask(processNumber, taskSequence, task, env, msg);
        if (child.processIndex != kJudgementProcess) {
            // No part will ever report for this task: it fails below rather
            // than leave the parent waiting.
            common::LogChoiceError("アプリケーションエラー（処理の選択エラー）　", child.processIndex,
                                   child.countryIndex);
            // Only a wrong process removes the task's work folder; a wrong country keeps it.
            common::RemoveTaskWorkFolder(env);
        } else if (!IsJudgedCountry(child.countryIndex)) {
            common::LogChoiceError("アプリケーションエラー（国の選択エラー）　", child.processIndex,
                                   child.countryIndex);
        } else if (AKAGI32M("", env, msg, task)) {
            common::EndChildTask(env);
            return;
        }
    } catch (const platform::TrappedError& error) {
        // Kept so that FailChildTask reports the caught error.
        trapped = error;
    }
    // Reached on a wrong process, a wrong country, a false result or a trapped error.
    common::FailChildTask(task, env, trapped);
}

}  // namespace analysis
