#include "marketdata/split_runs/split_run_builder.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/files/data_file.h"
#include "common/files/file_numbers.h"
#include "common/files/file_registry.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/settings/multi_task_count.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/task_files.h"
#include "common/tasks/waits.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/records/key_layout.h"
#include "platform/files/replace_group.h"
#include "platform/text/utf8_text.h"

namespace marketdata {

namespace {

constexpr const char* kOwnId = "CFCDM82M";
constexpr long kStageCount = 8;
// The part lists and the status files a run of the process leaves behind.
constexpr long kFilesOfProcess[] = {kCodeMasterFileNumber, common::file_number::kRunReport,
                                    common::file_number::kTransfer, common::file_number::kStopRequest,
                                    common::file_number::kEndReport};

void LogStep(const std::string& step) {
    common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kStep, step,
                        std::string(kOwnId) + " Step" + step);
}

void NextStage(common::MSGRec& msg) {
    ++msg.StagesDone;
    common::ShowStagedProgress(msg);
}

// The steps between loading the companies and the end line; false when there
// is no company to run.
bool PrepareParts(long processNumber, const std::string& market, long parallelism, common::EnvRec& env,
                  common::MSGRec& msg) {
    common::SortKeyRec keys;
    SetKeyLayout3(keys);
    // Each company is made into its part's line as it is read, with its flag
    // set: its record is needed no more.
    std::vector<std::string> companies;
    // A code that stands twice in the master would be run twice and give its
    // results twice: its first line is taken, the others logged.
    std::unordered_set<std::string> codes;
    const auto toPartLine = [&companies, &codes](CdmRec& rec) {
        const std::string code = platform::TrimBlanks(rec.Key.Market) + "-" + platform::TrimBlanks(rec.Key.Category) +
                                 "-" + platform::TrimBlanks(rec.Key.CorpCode);
        if (!codes.insert(code).second) {
            common::WriteErrorLog(common::State().errorLogOn, kOwnId, common::log_tag::kWarning, "00",
                                  "コードマスターに同じコードが重複している為、最初の行だけを処理します。　" + code);
            return;
        }
        rec.Key.Flag1 = "1";
        CdmRecToLine(rec, companies.emplace_back());
    };
    if (!CFCDM11M(msg, kCodeMasterFileNumber, 0, 0, "", market, "2000", "", env, keys, AllCdmTexts(), toPartLine)) {
        return false;
    }

    LogStep("01");
    NextStage(msg);
    for (const long fileNumber : kFilesOfProcess) common::CFFIL75M(fileNumber, processNumber, env);

    LogStep("02");
    NextStage(msg);
    LogStep("03");
    NextStage(msg);
    const std::string extension = common::CFFIL03M(kCodeMasterFileNumber);
    WriteSplitRunTasks(processNumber, static_cast<long>(companies.size()), parallelism, env, msg,
                       [&](long sequence, long first, long last) {
                           // Moved: each company is in one part only.
                           std::vector<std::string> part(std::make_move_iterator(companies.begin() + first),
                                                         std::make_move_iterator(companies.begin() + last));
                           WriteCodeMasterLines(kCodeMasterFileNumber, processNumber, sequence, "", extension, env,
                                                part);
                       });
    LogStep("04");
    NextStage(msg);
    return true;
}

}  // namespace

void WriteSplitRunTasks(long processNumber, long count, long parallelism, common::EnvRec& env, common::MSGRec& msg,
                        const std::function<void(long sequence, long first, long last)>& writePart) {
    env.runMode = 2;
    env.TaskPath = env.Path;
    common::TSCRec control;
    common::InitTaskControlRec(processNumber, 0, env, control);
    common::TSDRec task;
    common::InitTaskDetailRec(processNumber, 0, env, control, task);
    task.MainPath = env.Path;
    task.TaskPath = env.Path;

    const long partSize = common::ChunkCount(count, parallelism);
    const long slots = common::AtLeastOne(env.taskCount);
    msg.lngDenominator = count;
    long sequence = 0;
    long slot = 0;
    // The parts and their records are flushed together; the control record,
    // which makes them a run, only once they all are in place.
    platform::ReplaceGroup parts;
    for (long next = 1;; next += partSize) {
        msg.lngNumerator = next;
        common::ShowStagedProgress(msg);
        if (next > count) break;
        ++sequence;
        slot = slot % slots + 1;
        writePart(sequence, next - 1, std::min(count, next - 1 + partSize));
        task.TaskSlot = static_cast<std::int32_t>(slot);
        task.TaskSequence = static_cast<std::int32_t>(sequence);
        control.TaskCount = static_cast<std::int32_t>(sequence);
        control.SlotCount = std::max(control.SlotCount, static_cast<std::int32_t>(slot));
        common::CFTSD50M(processNumber, sequence, env, task);
    }
    parts.Finish();
    control.WaitingCount = control.TaskCount;
    common::CFTSC50M(processNumber, "", env, control);
}

bool CFCDM82M(long processNumber, long, const std::string& processName, const std::string& market, common::EnvRec& env,
              common::MSGRec& msg, const std::string&) {
    common::ProcedureIdGuard guard(kOwnId);
    common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kStart, "00",
                        std::string(kOwnId) + " Start : " + processName);
    // Without a process number the deletion pattern of the part lists would
    // also take the master itself.
    if (processNumber < 1) {
        const std::string message = "アプリケーションエラー（プロセス番号が不正）";
        common::WriteErrorLog(common::State().errorLogOn, kOwnId, common::log_tag::kErrApl, "00",
                              message + " ProcIdx=" + std::to_string(processNumber));
        common::EndWithAppError(message);
    }
    const long parallelism = common::ReadMultiTaskCount();
    LogStep("00");

    msg.StageCount = kStageCount;
    msg.StagesDone = 0;
    msg.LabelText2 = "\r\n\r\n" + processName + "の準備中";
    msg.DisplayOn = true;
    msg.ButtonsOn = false;
    common::ShowStagedProgress(msg);

    const bool prepared = PrepareParts(processNumber, market, parallelism, env, msg);

    LogStep("05");
    msg.StagesDone = msg.StageCount;
    common::ShowStagedProgress(msg);
    common::WriteRunLog(common::LogSwitch(1), kOwnId, common::log_tag::kEnd, "00",
                        std::string(kOwnId) + " End   : " + processName);
    return prepared;
}

}  // namespace marketdata
