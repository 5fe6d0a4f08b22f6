/*
 * Runs one child task of the collection program. BeginChildTask sets the task's environment,
 * progress dialog and process context, and splits the process number into a process index and a
 * country index. ChooseCollector then picks a collector name from a fixed table, and SubMenu calls
 * that collector through the program's collector map. A collector that returns true ends the task
 * through EndChildTask. Every other outcome (an unknown process, an unlisted country, a missing or
 * failing collector, or a trapped error) ends in FailChildTask, which reports the failure and ends
 * the program.
 */
#include "common/startup/sub_menu.h"

#include <string>
#include <vector>

#include "common/files/file_numbers.h"
#include "common/files/folder_ops.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/logs/progress.h"
#include "common/markets/markets.h"
#include "common/screens/ui_seam.h"
#include "common/startup/process_context.h"
#include "common/startup/program_parts.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "common/tasks/task_files.h"
#include "platform/numbers/number_format.h"
#include "platform/trapped_error.h"

namespace common {

namespace {

// Form name shared by BeginChildTask, which shows it, and EndChildTask, which unloads it.
constexpr const char* kChildForm = "FormProgress2";

}  // namespace

// Rows are searched in table order, and the first row of the process index whose country matches
// wins. For example, process 4 with China's country index gives ALSCN30M, with the process number
// passed on. Process 11 with an index that maps to kAllMarkets finds its row, so processKnown is
// set, but no country matches and the collector stays null.
CollectorChoice ChooseCollector(long processIndex, long countryIndex) {
    struct Row {
        long processIndex;
        const Market* market;  // null: any country of the table
        const char* collector;
        bool passProcessNumber;
    };
    // The price collector serves every stock market.
    static const std::vector<Row> kTable = [] {
        // Built once, on the first call: one price-collector row for each market whose priceFamily
        // is not kNone, then the fixed rows.
        std::vector<Row> rows;
        for (const Market& market : kMarkets) {
            if (market.priceFamily != PriceFamily::kNone) rows.push_back({1, &market, "AHPJP30M", false});
        }
        rows.insert(rows.end(), {
                                    {4, &kJapan, "ALSJP30M", true},
                                    {4, &kChina, "ALSCN30M", true},
                                    {4, &kUsa, "AL2US30M", true},
                                    {5, &kJapan, "ACPJP30M", false},
                                    {5, &kChina, "ACPCN30M", false},
                                    {6, &kJapan, "ARPJP30M", false},
                                    {6, &kChina, "ARPCH30M", false},
                                    {6, &kUsa, "ARPUS30M", false},
                                    {7, &kJapan, "AMLTX30M", false},
                                    {11, nullptr, "AEXCG30M", false},
                                });
        return rows;
    }();
    CollectorChoice choice;
    for (const Row& row : kTable) {
        if (row.processIndex != processIndex) continue;
        // Set as soon as any row has this process index, so a country that no row lists is told
        // apart from an unknown process.
        choice.processKnown = true;
        const Market& market = MarketOfCountryIndex(countryIndex);
        // A null market matches every market except kAllMarkets; otherwise the match is by
        // identity of the Market object.
        const bool country = row.market == nullptr ? &market != &kAllMarkets : row.market == &market;
        if (country) {
            choice.collector = row.collector;
            choice.passProcessNumber = row.passProcessNumber;
            return choice;
        }
    }
    return choice;
}

void ReportTaskFailed(TSDRec& task, EnvRec& env, long errorNumber) {
    const std::string& phase = State().TaskPhase;
    if (phase == "02") return;  // the task has already sent its end report
    task.VbErrorCode = static_cast<std::int32_t>(errorNumber);
    // Any phase other than "00" and "02" goes through the done-status file.
    SetTaskDetailStatus(phase == "00" ? file_number::kRunReport : file_number::kEndReport, "S", "E", env, task);
}

void RemoveTaskWorkFolder(const EnvRec& env) {
    try {
        RemoveWorkFolder(env.folder(Folder::Work));
    } catch (const platform::TrappedError& error) {
        // A work folder left behind is tidied by the next reset; the task itself is done.
        WriteErrorLog(State().errorLogOn, "SubMenu", log_tag::kWarning, "00", error.description());
    }
}

void LogChoiceError(const std::string& message, long processIndex, long countryIndex) {
    const RunState& state = State();
    WriteErrorLog(state.errorLogOn, state.procedureId, log_tag::kErrApl, "01",
                  state.procedureId + "(1)：SubMenu　" + message);
    WriteErrorLog(state.errorLogOn, state.procedureId, log_tag::kErrApl, "01",
                  state.procedureId + "(1)：  wProcIdx=" + std::to_string(processIndex) +
                      "  wCountryIdx=" + std::to_string(countryIndex));
    ShowAppErrorMessage(message, 16);
}

ChildProcess BeginChildTask(long processNumber, long taskSequence, TSDRec& task, EnvRec& env, MSGRec& msg) {
    env.runMode = 2;
    // The code of an earlier child's failure is not this child's: its
    // reports carry one only when it fails itself.
    task.VbErrorCode = 0;
    env.MainPath = task.MainPath;
    env.TaskPath = task.TaskPath;
    SetTaskWorkPaths(processNumber, taskSequence, env);
    // Cleared so that a cancel left from an earlier task does not stop this one.
    State().CancelRequested = false;

    msg.ProgressForm = &Ui().progress->Show(kChildForm);
    msg.lngDenominator = 1;
    msg.lngNumerator = 1;
    msg.DisplayOn = true;
    ShowProgress(msg);
    SetTaskWorkPaths(processNumber, taskSequence, env);

    // Process number 43 formats as "0043". All digits but the last give process index 4, and the
    // last digit gives country index 3. For 110 ("0110") the process index is 11, and the country
    // index comes from the task sequence instead of the digit 0.
    const std::string digits = platform::FormatNumber(static_cast<double>(processNumber), "0000");
    ChildProcess child;
    child.processIndex = std::stol(digits.substr(0, digits.size() - 1));
    child.countryIndex = child.processIndex == 11 ? taskSequence : digits.back() - '0';
    SetProcessContext(child.processIndex, child.countryIndex);
    return child;
}

void EndChildTask(const EnvRec& env) {
    Ui().progress->Unload(kChildForm);
    RemoveTaskWorkFolder(env);
}

void FailChildTask(TSDRec& task, EnvRec& env, const platform::TrappedError& trapped) {
    LogVbError("ＶＢエラーを検出しました。　", 16, "SubMenu", trapped);
    ReportTaskFailed(task, env, trapped.number());
    WriteAbendLine("SubMenu");
    EndProgram();
}

void SubMenu(long processNumber, long taskSequence, TSDRec& task, EnvRec& env) {
    ProcedureIdGuard guard("SubMenu");
    // Starts as error number 0, so a failure that traps no exception still reaches FailChildTask
    // and reports code 0.
    platform::TrappedError trapped(0, "", "SubMenu");
    try {
        MSGRec msg;
        const ChildProcess child = BeginChildTask(processNumber, taskSequence, task, env, msg);
        const CollectorChoice choice = ChooseCollector(child.processIndex, child.countryIndex);
        if (!choice.processKnown) {
            // No collector will ever report for this task: it fails below
            // rather than leave the parent waiting for a report that cannot come.
            LogChoiceError("アプリケーションエラー（処理の選択エラー）　", child.processIndex, child.countryIndex);
            RemoveTaskWorkFolder(env);
        } else if (choice.collector != nullptr) {
            const auto collector = Parts().collectors.find(choice.collector);
            // Collectors flagged passProcessNumber get the full process number (for example 43);
            // the others get only the process index (4).
            const long first = choice.passProcessNumber ? processNumber : child.processIndex;
            // A collector name absent from the map, or a collector that returns false, falls
            // through to FailChildTask just as an exception does.
            if (collector != Parts().collectors.end() && collector->second(first, "", env, msg, task)) {
                EndChildTask(env);
                return;
            }
        } else {
            LogChoiceError("アプリケーションエラー（国の選択エラー）　", child.processIndex, child.countryIndex);
        }
    } catch (const platform::TrappedError& error) {
        trapped = error;
    }
    // Reached on every path except a collector's success; the program ends here.
    FailChildTask(task, env, trapped);
}

}  // namespace common
