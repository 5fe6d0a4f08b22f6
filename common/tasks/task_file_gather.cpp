#include "common/tasks/task_file_gather.h"

#include <iterator>
#include <utility>
#include <vector>

#include "common/files/data_file.h"
#include "common/files/file_numbers.h"
#include "common/files/file_ops.h"
#include "common/files/file_registry.h"
#include "common/files/master_merge.h"
#include "common/files/text_file_io.h"
#include "common/files/text_file_read.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/state/procedure_guard.h"
#include "common/tasks/task_files.h"
#include "platform/files/file_system.h"
#include "platform/trapped_error.h"

namespace common {

namespace {

// One task of a split run: the numbers in its file names and its folders.
struct SplitTask {
    long ProcIdx;
    long TaskSequence;
    EnvRec env;
};

std::vector<SplitTask> ReadSplitTasks(long ProcIdx, const TSCRec& control, const EnvRec& env) {
    std::vector<SplitTask> tasks;
    for (long i = 1; i <= control.TaskCount; ++i) {
        SplitTask task{ProcIdx, i, env};
        TSDRec detail;
        // Without a detail record the task is named by its place in the run,
        // in the parent's folders, which is what the record would say.
        if (CFTSD10M(file_number::kTaskDetail, "", ProcIdx, i, "", task.env, detail)) {
            task.ProcIdx = detail.ProcIdx;
            task.TaskSequence = detail.TaskSequence;
            if (!detail.Path.empty()) task.env.Path = detail.Path;
            if (!detail.MainPath.empty()) task.env.MainPath = detail.MainPath;
            if (!detail.TaskPath.empty()) task.env.TaskPath = detail.TaskPath;
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

// Writes the gathered result whole as result + kPendingMergeExt; nothing when no
// task had a line (a fresh gather then just removes the old result).
void GatherSplitTasks(long FNameIdx, const std::string& result, bool fresh, std::vector<SplitTask>& tasks) {
    std::vector<std::string> lines;
    for (SplitTask& task : tasks) {
        const std::string path =
            CFFIL02M({FNameIdx, task.ProcIdx, task.TaskSequence, "", CFFIL03M(FNameIdx)}, task.env);
        std::vector<std::string> taskLines;
        if (CFFIL21M(path, taskLines)) {
            lines.insert(lines.end(), std::make_move_iterator(taskLines.begin()),
                         std::make_move_iterator(taskLines.end()));
        }
    }
    if (lines.empty()) {
        if (fresh) CFFIL70M(result);
        return;
    }
    // The old result is kept byte for byte, as an append would keep it.
    const std::string kept = !fresh && platform::FileExists(result) ? ReadFileBytes(result) : std::string();
    platform::AtomicReplace(result + kPendingMergeExt, kept + EncodeLines(lines, result));
}

}  // namespace

bool CUMRG41M(long FNameIdx, long ProcIdx, const std::string& extension, const std::string& mode, EnvRec& env) {
    FunctionIdGuard guard("CUMRG41M");
    const std::string result = BuildDataFilePath(FNameIdx, 0, 0, "", extension, env);
    const bool fresh = mode == "1";
    TSCRec control;
    if (!CFTSC10M(ProcIdx, env, control)) {
        if (fresh) CFFIL70M(result);
        const std::string text = "アプリケーションエラー（制御情報が存在しません）　";
        LogProcIdxLine(text, 16, "CUMRG41M", ProcIdx, platform::TrappedError(0, text, "CUMRG41M"));
        ShowResetAdviceMessage(text, 16);
        return true;
    }
    std::vector<SplitTask> tasks = ReadSplitTasks(ProcIdx, control, env);
    if (!platform::FileExists(result + kPendingMergeExt)) GatherSplitTasks(FNameIdx, result, fresh, tasks);
    for (SplitTask& task : tasks) CFFIL76M(FNameIdx, task.ProcIdx, task.TaskSequence, task.env);
    CFFIL41M(result, kPendingMergeExt, "");
    return true;
}

}  // namespace common
