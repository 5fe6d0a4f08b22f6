/*
 * Drives a split run through its numbered steps and supplies the step pieces they share.
 * RunSplitRun reads the control record and either starts a fresh run at step 1, resumes at the
 * recorded step, or stops with a fatal control error. Every step receives the SplitRun, which
 * carries env, progress, the control record and the part lists read ahead. The steps split the
 * companies into parts, recover the parts and wait on the child tasks, gather the part lists into
 * one work file, build the name index, and finally remove the task records, work folders and
 * orphaned replacements before marking the run ended.
 */
#include "marketdata/split_runs/split_run_frame.h"

#include <cstdlib>
#include <vector>

#include "common/files/data_file.h"
#include "common/files/file_numbers.h"
#include "common/files/file_ops.h"
#include "common/files/file_registry.h"
#include "common/files/folder_ops.h"
#include "common/files/text_file_io.h"
#include "common/files/text_file_read.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/logs/run_end.h"
#include "common/screens/message_style.h"
#include "common/screens/ui_seam.h"
#include "common/state/run_state.h"
#include "common/tasks/ctr_file.h"
#include "common/tasks/run_env.h"
#include "common/tasks/split_run_controller.h"
#include "common/tasks/task_file_gather.h"
#include "common/tasks/task_files.h"
#include "common/tasks/task_lock.h"
#include "marketdata/companies/code_master.h"
#include "marketdata/companies/name_index.h"
#include "marketdata/split_runs/split_run_builder.h"
#include "platform/files/file_system.h"
#include "platform/numbers/number_format.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace marketdata {

namespace {

constexpr const char* kForm = "FormProgress1";
constexpr long kPartList = kCodeMasterFileNumber;
// File numbers of the run log and the error log, the two logs that GatherPartLogs merges for the
// process.
constexpr long kRunLog = 3;
constexpr long kErrorLog = 4;

constexpr const char* kNoCompanyText =
    "処理対象の企業が存在しません。　\r\n\r\n"
    "ご不便をお掛けして、大変申し訳ございません。　\r\n"
    "企業一覧の収集、または「その他の機能」のコードマスターの初期化を行ってから再実行して下さい。　\r\n\r\n"
    "それでも同様のエラーが発生する場合は、お手数をお掛けしますが、　\r\n"
    "開発者へ連絡をお願い致します。　\r\n";

// Writes two error-log lines, the second holding the stored Status and Step, then shows the reset
// advice.
void ReportFatalControlError(const SplitRun& run) {
    const std::string text = "アプリケーションエラー（制御情報の致命的エラー）　";
    const bool on = common::State().errorLogOn;
    common::WriteErrorLog(on, run.ownId, common::log_tag::kErrApl, "01", text);
    common::WriteErrorLog(on, run.ownId, common::log_tag::kErrApl, "01",
                          "  CtrRec.Status=" + run.ctr.Status + "  CtrRec.Step=" + run.ctr.Step);
    common::ShowResetAdviceMessage(text, 48);
}

// The step (1..count) a recorded step code resumes at; 0 when it names none.
int ResumeStep(const std::string& step, std::size_t count) {
    // Only a two-digit code counts: with five steps, "03" resumes at 3, while "3", "00", "06" or
    // "0A" give 0 and so lead to the fatal control error.
    if (step.size() != 2 || step.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int k = std::atoi(step.c_str());
    return k >= 1 && k <= static_cast<int>(count) ? k : 0;
}

bool RunSteps(SplitRun& run, const SplitRunKind& kind, int first) {
    for (int k = first; k <= static_cast<int>(kind.steps.size()); ++k) {
        // The step code is the number in two digits, e.g. 3 becomes "03", the form ResumeStep
        // accepts on a restart.
        const std::string step = platform::FormatNumber(k, "00");
        common::WriteStepLog(common::LogSwitch(1), run.ownId, common::log_tag::kStep, step,
                             std::string(run.ownId) + "_Step" + step + " Start : " + run.processName);
        kind.showSteps(run.msg, step);
        // The step is recorded before it runs, so a run stopped inside step k resumes at k and
        // repeats it from its start.
        common::SetCtrRecStep(run.processNumber, run.env, run.ctr, step);
        // A step returning false ends the run at once, with that step still recorded.
        if (!kind.steps[static_cast<std::size_t>(k - 1)](run)) return false;
    }
    return true;
}

// The list of a part done while other parts run, made whole and read for
// the gathering: what step 03 would do with it, done while the parent waits.
// The controller's progress stays on the form; a part that cannot be read
// now is left to the gathering, which tells of it.
void ReadPartListAhead(SplitRun& run, long sequence) {
    // Works on a copy of env and a separate default MSGRec, so this read changes neither the run's
    // env nor its progress record.
    common::EnvRec env = run.env;
    common::MSGRec quiet;
    try {
        const SplitRunPart part = ReadSplitRunPart(run, sequence);
        RefreshCodeMaster(kPartList, part.procIdx, part.sequence, "", env, quiet);
        std::vector<std::string> lines;
        common::CFFIL21M(common::BuildDataFilePath(kPartList, part.procIdx, part.sequence, "", "", env), lines);
        // Stored by task sequence; GatherPartFiles takes these lines instead of recovering and
        // reading the part again.
        run.partListsAhead[sequence] = std::move(lines);
    } catch (const platform::TrappedError&) {
        // On failure any earlier entry is dropped, so the gathering recovers and reads that part
        // itself.
        run.partListsAhead.erase(sequence);
    }
}

}  // namespace

bool RunSplitRun(const char* ownId, const SplitRunKind& kind) {
    common::RunState& state = common::State();
    state.procedureId = ownId;
    // Cleared so that a cancel request left over from an earlier run does not stop this one.
    state.CancelRequested = false;

    SplitRun run;
    run.ownId = ownId;
    run.processNumber = state.context.processNumber;
    run.processName = state.context.processName;
    run.country = state.context.countryCode;
    run.msg.ProgressForm = &common::Ui().progress->Show(kForm);
    run.msg.ProgressForm->SetCaption("");
    const common::RunEnd end(ownId, run.processName, kForm);

    common::CCENV00M(run.env);
    common::WriteRunLog(common::LogSwitch(1), ownId, common::log_tag::kStart, "00",
                        std::string(ownId) + " Start : " + run.processName);
    kind.showSteps(run.msg, "00");

    common::ReadCtrRec(run.processNumber, run.env, run.ctr);
    // Status and step are compared trimmed, so blank-padded fields still match.
    const std::string status = platform::TrimBlanks(run.ctr.Status);
    const std::string step = platform::TrimBlanks(run.ctr.Step);
    // "B" at step "00" stopped between the start mark and step 01: nothing of
    // the run exists yet, so it simply starts again.
    const bool fresh =
        status.empty() || status == "0" || status == "C" || status == "Z" || (status == "B" && step == "00");
    if (fresh) {
        // atNewRun is optional and runs only on a fresh start, never on a resume.
        if (kind.atNewRun != nullptr) kind.atNewRun();
        common::MarkCtrRecStart(run.processNumber, run.env, run.ctr, "B");
        return RunSteps(run, kind, 1);
    }
    const int resumeAt = ResumeStep(step, kind.steps.size());
    // Resumes only for status "B" or "S" with a valid step: e.g. "S" at "02" reruns from step 2.
    // Any other status, or a step that ResumeStep rejects, ends in the fatal control error.
    if ((status == "B" || status == "S") && resumeAt != 0) return RunSteps(run, kind, resumeAt);
    ReportFatalControlError(run);
    return false;
}

void ShowStepList(common::MSGRec& msg, const std::string& caption, std::span<const std::string> lines, long current) {
    std::string label;
    for (long i = 1; i <= static_cast<long>(lines.size()); ++i) {
        // Steps before current are marked done, the current one gets the arrow, later ones stay
        // open. A current of 0 leaves every step open, and one past the count marks them all done.
        const char* mark = i < current ? "■　" : i == current ? "　⇒" : "□　";
        label += mark + lines[static_cast<std::size_t>(i - 1)] + "\r\n";
    }
    msg.Caption = caption;
    msg.LabelText1 = label;
    msg.DisplayOn = true;
    common::ShowProgress(msg);
}

SplitRunPart ReadSplitRunPart(SplitRun& run, long sequence) {
    common::TSDRec task;
    if (!common::CFTSD10M(common::file_number::kTaskDetail, "", run.processNumber, sequence, "", run.env, task)) {
        // A missing task-detail record still gives a usable part: the run's process number, the
        // asked sequence and an empty status.
        return {run.processNumber, sequence, ""};
    }
    return {task.ProcIdx, task.TaskSequence, platform::TrimBlanks(task.TaskStatus)};
}

std::string PartWorkFilePath(common::EnvRec& env, long procIdx, long taskSeq) {
    // A part's work file is its base path plus ".tmp".
    return common::CFFIL02M({kPartList, procIdx, taskSeq, "", ""}, env) + ".tmp";
}

void RecoverPartList(common::EnvRec& env, common::MSGRec& msg, long procIdx, long taskSeq) {
    // CutToWholeLines runs before the refresh, so the refresh sees only whole lines of the work
    // file.
    common::CutToWholeLines(PartWorkFilePath(env, procIdx, taskSeq));
    RefreshCodeMaster(kPartList, procIdx, taskSeq, "", env, msg);
}

void ShowCompanyProgress(common::MSGRec& msg, const CdmRec& company, long i, long n) {
    const auto count = [](long k) { return platform::FormatNumber(static_cast<double>(k), "###0"); };
    msg.lngNumerator = i;
    msg.lngDenominator = n;
    // Integer percentage, rounded down: i = 7 and n = 20 give "35%". It needs n above 0.
    msg.Caption = std::to_string(i * 100 / n) + "%　" + common::State().context.processName + " の収集中";
    msg.LabelText2 = "\r\n\r\n" + platform::TrimBlanks(company.Key.CorpCode) + ":" + CompanyName(company) + "\r\n" +
                     "処理済件数　" + count(i) + " / " + count(n) + "\r\n\r\n";
    common::ShowProgress(msg);
}

bool ReadTaskControl(SplitRun& run, common::TSCRec& control) {
    // A missing task-control record is an application error: it is logged with the process index,
    // the reset advice is shown, and false stops the step.
    if (common::CFTSC10M(run.processNumber, run.env, control)) return true;
    const std::string text = "アプリケーションエラー（制御情報が存在しません）　";
    common::LogProcIdxLine(text, 16, run.ownId, run.processNumber, platform::TrappedError(0, text, run.ownId));
    common::ShowResetAdviceMessage(text, 16);
    return false;
}

void ShowNoCompanyWarning() { common::ShowWarning(kNoCompanyText, common::msg_style::kExclamation); }

bool SplitCompaniesIntoParts(SplitRun& run) {
    // False from CFCDM82M, whether the master is missing or has no company of the market, becomes
    // the no-company warning and a stopped step.
    if (CFCDM82M(run.processNumber, 0, run.processName, run.country, run.env, run.msg, "")) return true;
    ShowNoCompanyWarning();
    return false;
}

void GatherPartLogs(SplitRun& run) {
    common::CUMRG41M(kRunLog, run.processNumber, "", "2", run.env);
    common::CUMRG41M(kErrorLog, run.processNumber, "", "2", run.env);
}

bool StopSplitRun(SplitRun& run, const std::string& warning) {
    common::ShowWarning(warning, common::msg_style::kExclamation);
    // The part logs are gathered even on a stop, so the lines the children wrote are merged before
    // the step ends.
    GatherPartLogs(run);
    return false;
}

bool RunPartsInChildren(SplitRun& run, void (*recoverPart)(SplitRun& run, const SplitRunPart& part),
                        const std::string& stopWarning, bool logStages,
                        void (*partDone)(SplitRun& run, long sequence)) {
    common::TSCRec control;
    if (!ReadTaskControl(run, control)) return false;
    const auto stepLine = [&run, logStages](const char* what) {
        if (!logStages) return;
        const std::string step = platform::TrimBlanks(run.ctr.Step);
        common::WriteStepLog(common::LogSwitch(1), run.ownId, common::log_tag::kStep, step,
                             std::string(run.ownId) + "_Step" + step + what + run.processName);
    };
    stepLine(" Start Step01 : ");
    // No child of an earlier parent may still write a part while it is recovered.
    if (!common::TakeOverTasks(run.processNumber, control.TaskCount, run.env)) return StopSplitRun(run, stopWarning);
    // Parts 1..TaskCount are recovered in order from their task-detail records, all before
    // CCTSC50M runs.
    for (long i = 1; i <= control.TaskCount; ++i) {
        run.msg.LabelText2 = "\r\n\r\n中断中の再開準備";
        run.msg.lngNumerator = i;
        run.msg.lngDenominator = control.TaskCount;
        common::ShowProgress(run.msg);
        recoverPart(run, ReadSplitRunPart(run, i));
    }
    run.msg.LabelText2.clear();
    run.msg.lngNumerator = 1;
    run.msg.lngDenominator = 0;
    stepLine(" Start Step02 : ");
    // Cleared before the wait, so the gathering uses only lists read during this run of the
    // children.
    run.partListsAhead.clear();
    // For each finished part's sequence, its list is read ahead first, then partDone runs if one
    // is given.
    common::CCTSC50M(run.processNumber, run.env, run.msg, [&run, partDone](long sequence) {
        ReadPartListAhead(run, sequence);
        if (partDone != nullptr) partDone(run, sequence);
    });
    // A cancel during the wait stops the step with the warning and gathers the logs; otherwise the
    // step goes on.
    if (!common::State().CancelRequested) return true;
    return StopSplitRun(run, stopWarning);
}

bool GatherPartFiles(SplitRun& run, long fileNumber, const std::string& partExtension,
                     void (*recoverPart)(SplitRun& run, const SplitRunPart& part),
                     const std::map<long, std::vector<std::string>>& ahead) {
    common::TSCRec control;
    if (!ReadTaskControl(run, control)) return false;
    // One stage per part: before each part, StagesDone is set to the number of parts already
    // taken.
    run.msg.StageCount = control.TaskCount;
    run.msg.lngDenominator = 1;
    run.msg.lngNumerator = 1;
    std::vector<std::string> gathered;
    for (long i = 1; i <= control.TaskCount; ++i) {
        run.msg.StagesDone = i - 1;
        common::ShowStagedProgress(run.msg);
        const auto done = ahead.find(i);
        // A part read ahead is taken as it is, without being recovered or read again.
        if (done != ahead.end()) {
            gathered.insert(gathered.end(), done->second.begin(), done->second.end());
            continue;
        }
        const SplitRunPart part = ReadSplitRunPart(run, i);
        recoverPart(run, part);
        std::vector<std::string> lines;
        const std::string path =
            common::BuildDataFilePath(fileNumber, part.procIdx, part.sequence, "", partExtension, run.env);
        // When CFFIL21M returns false, that part adds nothing and the gathering goes on.
        if (common::CFFIL21M(path, lines)) {
            gathered.insert(gathered.end(), lines.begin(), lines.end());
        }
    }
    // All lines go out in part order to the work path of process 0 and sequence 0: parts of 10, 0
    // and 5 lines give 15 lines.
    common::CFFIL30M(gathered, common::BuildDataFilePath(fileNumber, 0, 0, "", ".tmp", run.env));
    return true;
}

bool GatherPartLists(SplitRun& run) {
    // Parts not read ahead are refreshed before they are read, as ReadPartListAhead does for the
    // others.
    const auto refresh = [](SplitRun& r, const SplitRunPart& part) {
        RefreshCodeMaster(kPartList, part.procIdx, part.sequence, "", r.env, r.msg);
    };
    if (!GatherPartFiles(run, kPartList, "", refresh, run.partListsAhead)) return false;
    GatherPartLogs(run);
    return true;
}

bool ApplyPartLists(SplitRun& run) {
    // The name index is built from the gathered list of process 0 and sequence 0 for the run's
    // country; the process's own part lists are then deleted.
    BuildNameIndex(kPartList, 0, 0, run.country, "", "", "", run.env, run.msg);
    common::CFFIL75M(kPartList, run.processNumber, run.env);
    return true;
}

bool FinishSplitRun(SplitRun& run) {
    common::TSCRec control;
    // Without a task-control record no work folder is looked for, but the records and orphaned
    // replacements are still cleaned up.
    if (common::CFTSC10M(run.processNumber, run.env, control)) {
        // A child killed after its end report left its work folder behind.
        for (long i = 1; i <= control.TaskCount; ++i) {
            const std::string folder = common::TaskWorkFolder(run.env, run.processNumber, i);
            try {
                common::RemoveWorkFolder(folder);
            } catch (const platform::TrappedError& error) {
                common::WriteErrorLog(common::State().errorLogOn, run.ownId, common::log_tag::kWarning, "00",
                                      error.description());
            }
        }
    }
    // Deleted only after the folder loop, which needs TaskCount from the control record.
    common::CFFIL75M(common::file_number::kTaskControl, run.processNumber, run.env);
    common::CFFIL75M(common::file_number::kTaskDetail, run.processNumber, run.env);
    // A child killed while it replaced a file left its fresh copy beside it.
    for (const std::string& folder : run.env.folders) {
        // Empty folder entries are skipped.
        if (!folder.empty()) platform::RemoveOrphanedReplacements(folder);
    }
    // Status "Z" marks the end; a later start reads "Z" as fresh and begins again at step 1.
    common::MarkCtrRecEnd(run.processNumber, run.env, run.ctr, "Z");
    return true;
}

}  // namespace marketdata
