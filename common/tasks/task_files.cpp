/*
 * Reads and writes the record files that coordinate a split run: one task-control record per
 * process and one task-detail or status record per task. Each file is addressed through CFFIL02M
 * by file number, process number, task sequence and name part. Each write replaces the whole file
 * through platform::AtomicReplace. Each read goes through ReadRecordFile, which treats a missing
 * file and an unparsable one alike as "no record" and logs only the second. Control and detail
 * writes are echoed to the debug log under log switch 10. Status writes also move
 * State().TaskPhase, and CFTSD11M deletes a stop request once it has seen one.
 */
#include "common/tasks/task_files.h"

#include <utility>
#include <vector>

#include "common/files/file_numbers.h"
#include "common/files/file_ops.h"
#include "common/files/file_registry.h"
#include "common/files/text_file_io.h"
#include "common/logs/clock.h"
#include "common/logs/logs.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/files/file_system.h"
#include "platform/numbers/number_format.h"
#include "platform/text/cp932.h"

namespace common {

namespace {

// Used here only with all-zero pictures, for the fixed-width date, time and process fields of the
// records.
std::string Format(long value, const char* format) {
    return platform::FormatNumber(static_cast<double>(value), format);
}

// The extension is always the file number's own default (CFFIL03M), never one passed in by a
// caller.
std::string RecordPath(long fileNumber, long processNumber, long taskSequence, const std::string& namePart,
                       EnvRec& env) {
    return CFFIL02M({fileNumber, processNumber, taskSequence, namePart, CFFIL03M(fileNumber)}, env);
}

// Reads a whole record file; false when it is missing or too short to hold a record.
template <typename Rec, typename ParseFn>
bool ReadRecordFile(const std::string& path, Rec& rec, ParseFn parse) {
    // A missing file is the ordinary "no record yet" case and is not logged.
    if (!platform::FileExists(path)) return false;
    auto parsed = parse(ReadFileBytes(path));
    if (!parsed) {
        // A present but unparsable file is logged with its path, but the caller still sees false,
        // the same as for a missing one.
        WriteErrorLog(State().errorLogOn, State().procedureId, log_tag::kWarning, "00", "レコード不正: " + path);
        return false;
    }
    // rec is assigned only on success, so on either false path the caller's record keeps its
    // previous contents.
    rec = std::move(*parsed);
    return true;
}

// "    TSCRec.TaskDate        =": the field name padded to 16 columns, a
// full-width character counting two.
std::string DumpLabel(const std::string& record, const std::string& field) {
    // "TaskDate" is 8 wide and gets 8 spaces; "待ちタスク数" is six full-width characters, so it is 12
    // wide and gets 4 spaces. A name of 16 or more columns gets none, and "=" follows it directly.
    const std::size_t width = platform::Cp932Length(field);
    return "    " + record + "." + field + std::string(width < 16 ? 16 - width : 0, ' ') + "=";
}

using DumpFields = std::vector<std::pair<std::string, std::string>>;

// The fields both records begin with.
template <typename Rec>
DumpFields HeadFields(const Rec& rec) {
    // The order follows the text head of both layouts in task_records.cpp, so a dump reads in file
    // order.
    return {{"TaskDate", rec.TaskDate},
            {"TaskTime", rec.TaskTime},
            {"TaskNo", rec.TaskNo},
            {"TaskStatus", rec.TaskStatus},
            {"Filler1", rec.Filler1},
            {"ProcIdx", std::to_string(rec.ProcIdx)},
            {"TaskSequence", std::to_string(rec.TaskSequence)}};
}

void Dump(const std::string& title, const std::string& record, const DumpFields& head, const DumpFields& rest) {
    // The switch is read once per dump; when it is off, no line is formatted, though the caller
    // has already built the field lists.
    const bool on = LogSwitch(10);
    if (!on) return;
    const std::string& procedureId = State().procedureId;
    WriteInfoLog(on, procedureId, log_tag::kDebug, "00", title);
    // The head fields are written first, then the record's own fields, one log line each after the
    // title line.
    for (const DumpFields* fields : {&head, &rest}) {
        for (const auto& [name, value] : *fields) {
            WriteInfoLog(on, procedureId, log_tag::kDebug, "00", DumpLabel(record, name) + value);
        }
    }
}

// "TSC" with process 7 gives "TSC007" followed by the 8-digit date and the 6-digit time, 20
// characters in all, the width of the TaskNo field.
std::string TaskNo(const char* prefix, long processNumber, const std::string& date, const std::string& time) {
    return prefix + Format(processNumber, "000") + date + time;
}

}  // namespace

// The control record is the one at sequence 0 with no name part.
bool CFTSC10M(long processNumber, EnvRec& env, TSCRec& rec) {
    FunctionIdGuard guard("CFTSC10M");
    return ReadRecordFile(RecordPath(file_number::kTaskControl, processNumber, 0, "", env), rec, ParseTSCRec);
}

// Starts a run: all taskCount tasks are counted as waiting and every other counter is zero.
// TaskMax comes from env.taskCount, while TaskCount is the number of tasks actually split into.
// InitTaskDetailRec copies this date and time stamp, so every detail of the run carries the
// control's stamp.
void InitTaskControlRec(long processNumber, long taskCount, const EnvRec& env, TSCRec& rec) {
    long date = 0;
    long time = 0;
    GetNowNumbers(date, time);
    rec.TaskDate = Format(date, "00000000");
    rec.TaskTime = Format(time, "000000");
    rec.TaskNo = TaskNo("TSC", processNumber, rec.TaskDate, rec.TaskTime);
    rec.TaskStatus = "0";
    rec.Filler1 = "     ";
    // Each count is stored as a 32-bit integer in the record layout, hence the narrowing casts.
    rec.ProcIdx = static_cast<std::int32_t>(processNumber);
    rec.TaskSequence = 0;
    rec.TaskMax = static_cast<std::int32_t>(env.taskCount);
    rec.TaskCount = static_cast<std::int32_t>(taskCount);
    rec.WaitingCount = static_cast<std::int32_t>(taskCount);
    rec.VbErrorCode = 0;
    rec.StartingCount = rec.RunningCount = rec.DoneCount = rec.SuspendedCount = rec.FailedCount = 0;
    rec.Reserved = 0;
}

// The file is replaced whole before the dump, and true is returned once both have run.
bool CFTSC50M(long processNumber, const std::string&, EnvRec& env, const TSCRec& rec) {
    FunctionIdGuard guard("CFTSC50M");
    platform::AtomicReplace(RecordPath(file_number::kTaskControl, processNumber, 0, "", env), SerializeTSCRec(rec));
    Dump("タスクコントロールファイルの出力", "TSCRec", HeadFields(rec),
         {{"TaskMax", std::to_string(rec.TaskMax)},
          {"TaskCount", std::to_string(rec.TaskCount)},
          {"VbErrorCode", std::to_string(rec.VbErrorCode)},
          {"待ちタスク数", std::to_string(rec.WaitingCount)},
          {"途中タスク数", std::to_string(rec.StartingCount)},
          {"起動タスク数", std::to_string(rec.RunningCount)},
          {"完了タスク数", std::to_string(rec.DoneCount)},
          {"中断タスク数", std::to_string(rec.SuspendedCount)},
          {"異常タスク数", std::to_string(rec.FailedCount)}});
    return true;
}

bool CFTSD10M(long fileNumber, const std::string& path, long processNumber, long taskSequence,
              const std::string& namePart, EnvRec& env, TSDRec& rec) {
    FunctionIdGuard guard("CFTSD10M");
    // An explicit path wins. Otherwise fileNumber picks the file, so one reader serves the detail
    // file and every status file, which share the TSDRec layout.
    const std::string file = path.empty() ? RecordPath(fileNumber, processNumber, taskSequence, namePart, env) : path;
    return ReadRecordFile(file, rec, ParseTSDRec);
}

// The two long arguments are unused; the record's own ProcIdx and TaskSequence choose the file.
// The result is true only for a file that exists, parses and has status "S". A file with any other
// status stays in place.
bool CFTSD11M(long fileNumber, const std::string& path, long, long, const std::string& namePart, EnvRec& env,
              const TSDRec& rec) {
    FunctionIdGuard guard("CFTSD11M");
    const std::string file = path.empty() ? RecordPath(fileNumber, rec.ProcIdx, rec.TaskSequence, namePart, env) : path;
    TSDRec request;
    if (!ReadRecordFile(file, request, ParseTSDRec) || request.TaskStatus != "S") return false;
    // The request is consumed: exactly the file that was tested goes.
    CFFIL70M(file);
    return true;
}

// Date, time and ProcIdx come from the control record, so a detail matches its run. processNumber
// is used only in TaskNo. All three paths start as env.Path.
void InitTaskDetailRec(long processNumber, long taskSequence, const EnvRec& env, const TSCRec& control, TSDRec& rec) {
    rec.TaskDate = control.TaskDate;
    rec.TaskTime = control.TaskTime;
    rec.TaskNo = TaskNo("TSD", processNumber, rec.TaskDate, rec.TaskTime);
    rec.TaskStatus = "0";
    rec.Filler1 = "     ";
    rec.ProcIdx = control.ProcIdx;
    rec.TaskSequence = static_cast<std::int32_t>(taskSequence);
    rec.TaskRequest = " ";
    rec.TargetCount = rec.CompleteCount = rec.VbErrorCode = 0;
    rec.Path = rec.MainPath = rec.TaskPath = env.Path;
}

// The file is always the task-detail file, addressed by the arguments rather than by rec's own
// fields.
bool CFTSD50M(long processNumber, long taskSequence, EnvRec& env, const TSDRec& rec) {
    FunctionIdGuard guard("CFTSD50M");
    platform::AtomicReplace(RecordPath(file_number::kTaskDetail, processNumber, taskSequence, "", env),
                            SerializeTSDRec(rec));
    Dump("タスク明細ファイルの出力", "TSDRec", HeadFields(rec),
         {{"TaskRequest", rec.TaskRequest},
          {"TargetCount", std::to_string(rec.TargetCount)},
          {"CompleteCount", std::to_string(rec.CompleteCount)},
          {"VbErrorCode", std::to_string(rec.VbErrorCode)},
          {"Path", rec.Path}});
    return true;
}

bool CFTSD70M(long fileNumber, long processNumber, long taskSequence, const std::string& namePart, const std::string&,
              const std::string& status, EnvRec& env, const TSDRec& rec) {
    FunctionIdGuard guard("CFTSD70M");
    // A copy carries the new status, so the caller's rec is left unchanged; the fifth argument is
    // unused.
    TSDRec copy = rec;
    copy.TaskStatus = status;
    platform::AtomicReplace(RecordPath(fileNumber, processNumber, taskSequence, namePart, env), SerializeTSDRec(copy));
    // The task phase follows the child's own reports, whoever sends them, so
    // that a failure is reported where the parent expects it, and only once.
    if (fileNumber == file_number::kRunReport && status == "B") State().TaskPhase = "01";
    if (fileNumber == file_number::kEndReport) State().TaskPhase = "02";
    return true;
}

void SetTaskDetailStatus(long fileNumber, const std::string& namePart, const std::string& status, EnvRec& env,
                         TSDRec& rec) {
    // Unlike CFTSD70M, this also updates the caller's record. The file is addressed by the
    // record's own ProcIdx and TaskSequence.
    rec.TaskStatus = status;
    CFTSD70M(fileNumber, rec.ProcIdx, rec.TaskSequence, namePart, "", status, env, rec);
}

bool TaskStopRequested(EnvRec& env, const TSDRec& task) {
    // The setting is read first, and the stop file is read only when the cancel is not "1".
    // Reading an "S" request deletes it, so a later call no longer sees it; TaskStopCheck is what
    // keeps such a stop seen.
    return ReadSetting("MirControl\\Common\\Cancel") == "1" ||
           CFTSD11M(file_number::kStopRequest, "", 0, 0, "M", env, task);
}

}  // namespace common
