/*
 * Fills the environment record for a run: the command line split into arguments, the program and
 * data folder tree, and the task count, which also sizes the run state's per-task path list. For
 * each task, SetTaskWorkPaths then sets the Temp/Htm work folder and stores the task's log and
 * fetch work paths in the run state. It relies on CCENV00M having set the folders first.
 */
#include "common/tasks/run_env.h"

#include <filesystem>

#include "common/files/file_numbers.h"
#include "common/files/file_registry.h"
#include "common/files/folder_ops.h"
#include "common/settings/multi_task_count.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/numbers/number_format.h"
#include "platform/process/process_info.h"
#include "platform/text/utf8_text.h"

namespace common {

namespace fs = std::filesystem;

namespace {

std::string Format(long value, const char* format) {
    return platform::FormatNumber(static_cast<double>(value), format);
}

std::string WorkNamePart(long processNumber, long taskSequence) {
    return "/Htm" + Format(processNumber, "000") + Format(taskSequence, "0000");
}

}  // namespace

std::string ProgramFolder() {
    const std::string& set = State().programFolder;
    // An empty folder in the run state counts as unset, so the executable's own folder is used.
    return set.empty() ? platform::ExecutableFolder().string() : set;
}

void CCENV10M(EnvRec& env) {
    FunctionIdGuard guard("CCENV10M");
    env.commandLine = platform::TrimBlanks(State().commandLine);
    env.argumentCount = 0;
    env.arguments.clear();
    std::size_t start = 0;
    // Splits on single blanks. Runs of blanks give blank pieces, which are skipped, so "a  b"
    // gives two arguments. An empty command line gives none.
    while (start <= env.commandLine.size() && !env.commandLine.empty()) {
        const std::size_t blank = env.commandLine.find(' ', start);
        const std::string piece = env.commandLine.substr(start, blank - start);
        if (!platform::TrimBlanks(piece).empty()) {
            env.arguments.push_back(piece);
            ++env.argumentCount;
        }
        // For the last piece, find returned npos, and substr with npos minus start already took
        // the rest of the line.
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
}

void CCENV00M(EnvRec& env) {
    FunctionIdGuard guard("CCENV00M");
    env.setupFlag = 0;
    env.reserved.fill(0);
    env.currentFileName.clear();
    env.currentFolder.clear();
    CCENV10M(env);
    env.setupFlag = 1;

    const std::string program = ProgramFolder();
    env.Path = program;
    env.MainPath = program;
    env.TaskPath = program;
    // Data lives in HpData beside the program folder: /opt/app gives /opt/HpData. At the root no
    // second slash is added, so /app gives /HpData.
    env.DataPath = fs::path(program).parent_path().string();
    if (env.DataPath != "/") env.DataPath += "/";
    env.DataPath += "HpData";
    const std::string& data = env.DataPath;
    env.folder(Folder::DataRoot) = data;
    env.folder(Folder::Program) = program;
    env.folder(Folder::Chart) = data + "/Chart";
    env.folder(Folder::Keisen) = data + "/Keisen";
    env.folder(Folder::Split) = data + "/Split";
    env.folder(Folder::User) = data + "/User";
    env.folder(Folder::WebData) = data + "/WebData";
    env.folder(Folder::DispData) = data + "/DispData";
    env.folder(Folder::Ctrl) = program + "/Ctrl";
    env.folder(Folder::Log) = program + "/Log";
    env.folder(Folder::Temp) = program + "/Temp";
    // Work starts as Temp itself; SetTaskWorkPaths later points it at the task's own subfolder.
    env.folder(Folder::Work) = program + "/Temp";
    env.folder(Folder::Data) = data + "/Data";
    env.folder(Folder::Mining) = data + "/Mining";

    env.taskCount = ReadMultiTaskCount();
    RunState& state = State();
    state.taskCount = env.taskCount;
    state.currentTask = 0;
    // One path per task plus the unused index 0, all starting at the program folder; 4 tasks give
    // 5 entries.
    state.taskPaths.assign(static_cast<std::size_t>(env.taskCount) + 1, program);

    CFDIR11M(env);
}

std::string TaskWorkFolder(const EnvRec& env, long processNumber, long taskSequence) {
    return env.folder(Folder::Temp) + WorkNamePart(processNumber, taskSequence);
}

void SetTaskWorkPaths(long processNumber, long taskSequence, EnvRec& env) {
    RunState& state = State();
    state.processNumber = processNumber;
    state.taskSequence = taskSequence;
    state.taskSequenceText = std::to_string(taskSequence);
    // The copy is taken before Work changes, and the registry calls below receive it rather than
    // env. The current file name and folder they leave behind therefore stay out of env and are
    // read back from the copy at the end.
    EnvRec copy = env;

    state.workNamePart = WorkNamePart(processNumber, taskSequence);
    env.folder(Folder::Work) = TaskWorkFolder(env, processNumber, taskSequence);
    CFDIR21M(env.folder(Folder::Temp), state.workNamePart, "", 16);

    state.runLogPath =
        CFFIL02M({file_number::kRunLog, processNumber, taskSequence, "", CFFIL03M(file_number::kRunLog)}, copy);
    state.errorLogPath =
        CFFIL02M({file_number::kErrorLog, processNumber, taskSequence, "", CFFIL03M(file_number::kErrorLog)}, copy);
    // The fetched page comes last: the fetch is told its folder and name.
    for (const long number : {file_number::kFetchLog, file_number::kHtmlText, file_number::kHtmlHref,
                              file_number::kHtmlStructure, file_number::kHtmlHtml, file_number::kFetchedPage}) {
        // The offset from kFetchWorkBase gives each fetch file number its own slot in
        // fetchWorkPaths.
        state.fetchWorkPaths[static_cast<std::size_t>(number - file_number::kFetchWorkBase)] =
            CFFIL02M({number, processNumber, taskSequence, "", ""}, copy);
    }
    state.fetchedPageFileName = copy.currentFileName;
    state.fetchedPageFolder = copy.currentFolder;
}

}  // namespace common
