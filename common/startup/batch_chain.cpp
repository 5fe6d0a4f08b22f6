#include "common/startup/batch_chain.h"

#include <string>
#include <vector>

#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/markets/markets.h"
#include "common/screens/ui_seam.h"
#include "common/settings/settings.h"
#include "common/startup/process_context.h"
#include "common/startup/program_parts.h"
#include "common/state/run_state.h"
#include "common/tasks/ctr_file.h"
#include "common/tasks/run_env.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace common {

namespace {

struct ChainStep {
    int character;          // 1-based position in Common\Batch
    const char* stepId;     // nullptr: nothing runs, the request is only cleared
    long processIndex = 0;  // 0: the process context is left as it is
    long countryIndex = 0;
    bool always = false;  // cleared whether requested or not
    // The name a resume offer gives a step that sets no process context.
    const char* resumeName = "";
};

// The request groups of Common\Batch that run one step per market: the
// character of a market is 5 * group + its screen place.
struct MarketGroup {
    int group;
    const char* stepId;
    long processIndex;
    long Market::*file;  // a market without this file has no step, its request is only cleared; null: none lacks it
};

constexpr MarketGroup kMarketGroups[] = {
    {1, "ALIST00M", 4, &Market::companyListFile},
    {2, "ACORP00M", 5, &Market::profileFile},
    {3, "ACORP00M", 6, &Market::reportFile},
};
constexpr MarketGroup kPriceGroup{5, "AHPJP00M", 1, nullptr};

static_assert(kScreenMarketCount <= 5, "a request group holds five characters");

void AddMarketSteps(std::vector<ChainStep>& chain, const MarketGroup& group) {
    for (const Market* market : kScreenMarkets) {
        const int character = 5 * group.group + market->screenPlace;
        if (group.file != nullptr && market->*group.file == 0) {
            chain.push_back({character, nullptr, 0, 0, true});
        } else {
            chain.push_back({character, group.stepId, group.processIndex, CountryIndexOf(*market)});
        }
    }
}

// The steps in their running order.
const std::vector<ChainStep>& Chain() {
    static const std::vector<ChainStep> chain = [] {
        std::vector<ChainStep> steps{{1, "AEXCG00M", 11, 1}};
        for (const MarketGroup& group : kMarketGroups) AddMarketSteps(steps, group);
        steps.push_back({21, "ACORP00M", 7, 1});
        AddMarketSteps(steps, kPriceGroup);
        steps.push_back({36, "AUSCM00M", 0, 0, false, "銘柄登録"});
        steps.push_back({41, "AHPID00M", 0, 0, false, "業種別株価時系列データ（国内）"});
        return steps;
    }();
    return chain;
}

std::int32_t& Cell(BatchRequestTable& table, int character) {
    return table.cell((character - 1) % 5 + 1, (character - 1) / 5);
}

// True when the step came to its end.
bool RunStep(const ChainStep& step) {
    if (step.processIndex != 0 && EnterBatchStep(step.processIndex, step.countryIndex, step.stepId)) return true;
    const auto driver = Parts().drivers.find(step.stepId);
    if (driver == Parts().drivers.end()) {
        throw platform::TrappedError(5, "プロシージャの呼び出し、または引数が不正です。", step.stepId);
    }
    return driver->second();
}

// A cancel that came when the step had already come to its end interrupted
// the steps after it: the resume offer names the next one requested. With
// none left nothing was interrupted, and the cancel mark goes.
void LeaveRestForResume(BatchRequestTable& table, std::size_t next) {
    for (; next < Chain().size(); ++next) {
        const ChainStep& step = Chain()[next];
        if (step.stepId == nullptr || Cell(table, step.character) != 1) continue;
        if (step.processIndex != 0) {
            SetProcessContext(step.processIndex, step.countryIndex);
        } else {
            WriteSetting("MirControl\\Common\\ProcName", step.resumeName);
        }
        return;
    }
    WriteSetting("MirControl\\Common\\Cancel", "");
}

}  // namespace

void SaveBatchState(const BatchRequestTable& table) {
    WriteSetting("MirControl\\Common\\Batch", EncodeBatchRequest(table));
    for (const char* key : {"ProcName", "ProcFile", "Step", "ProcId", "SubProcId"}) {
        WriteSetting(std::string("MirControl\\Common\\") + key, "");
    }
}

void RunMarkedBatch(const std::string& execMark, const std::function<void(std::string& stepId)>& steps) {
    RunState& state = State();
    std::string stepId;
    try {
        Ui().mainWindow->SetMainWindowVisible(false);
        WriteSetting("MirControl\\Common\\Exec", execMark);
        steps(stepId);
    } catch (const platform::TrappedError& error) {
        LogVbError("ＶＢエラーを検出しました。　", 16, stepId, error);
        if (error.number() == platform::error_number::kDiskFull) {
            ShowDiskFullMessage(error);
        } else {
            ShowVbErrorMessage("ＶＢエラーを検出しました。　", 16, error);
        }
        WriteAbendLine(stepId);
        WriteSetting("MirControl\\Common\\Cancel", "1");
        EndProgram();
    }
    WriteSetting("MirControl\\Common\\Exec", "");
    state.CancelRequested = false;
    Ui().mainWindow->SetMainWindowVisible(true);
}

void RunCollectionBatch() {
    RunMarkedBatch("1", [](std::string& stepId) {
        const RunState& state = State();
        BatchRequestTable table;
        DecodeBatchRequest(table, ReadSetting("MirControl\\Common\\Batch"));
        for (std::size_t i = 0; i < Chain().size() && !state.CancelRequested; ++i) {
            const ChainStep& step = Chain()[i];
            std::int32_t& cell = Cell(table, step.character);
            const bool requested = cell == 1;
            if (!requested && !step.always) continue;
            bool finished = true;
            if (step.stepId != nullptr) {
                stepId = step.stepId;
                finished = RunStep(step);
            }
            // A step stopped short stays requested, to resume where it stopped.
            if (state.CancelRequested && !finished) break;
            // Clearing a request that was not made changes nothing: what the
            // settings record of the run to be taken up stays for it.
            if (!requested) continue;
            cell = 0;
            SaveBatchState(table);
            if (state.CancelRequested) LeaveRestForResume(table, i + 1);
        }
    });
}

bool EnterBatchStep(long processIndex, long countryIndex, const std::string& stepId) {
    const long processNumber = processIndex * 10 + countryIndex;
    // SaveBatchState writes the request table before it forgets the
    // process: a stop in between leaves no later step's process named.
    const bool named = ReadSetting("MirControl\\Common\\ProcFile") == std::to_string(processNumber) &&
                       !ReadSetting("MirControl\\Common\\Step").empty();
    SetProcessContext(processIndex, countryIndex);
    if (!named) return false;
    EnvRec env;
    CCENV00M(env);
    CtrRec rec;
    ReadCtrRec(processNumber, env, rec);
    if (platform::TrimBlanks(rec.Status) != "Z") return false;
    WriteRunLog(LogSwitch(1), stepId, log_tag::kInfo, "00",
                State().context.processName + "は中断の前に終了しています。　");
    return true;
}

bool ResumeInterruptedRun() {
    const std::string question = ReadSetting("MirControl\\Common\\ProcName") +
                                 "の処理が中断中です。　\r\n\r\n中断中の処理を再開しますが、宜しいですか？　";
    if (AskOkCancel(question, 33) == 1) {
        WriteSetting("MirControl\\Common\\Cancel", "");
        if (Parts().batchRunner) Parts().batchRunner();
        return true;
    }
    ShowWarning(
        "「その他の機能」の「中断中の処理を再開」で中断中の処理を再開するか、　\r\n\r\n"
        "「その他の機能」の「実行環境のリセット」を行ってから再実行して下さい。　\r\n",
        48);
    return false;
}

}  // namespace common
