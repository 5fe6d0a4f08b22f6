/*
 * Names, finds, deletes, reads and writes the numbered data files. Every path comes from CFFIL02M;
 * when the caller's extension is blank, the number's registry extension from CFFIL03M is used.
 * Deletion builds a wildcard pattern from the same parts, walks the listing that CFFIL11M and
 * CFFIL12M keep in the shared run state, and hands each name to a remover. The read and write
 * calls wrap one file operation in a progress stage, opening a stage only when the caller has
 * none.
 */
#include "common/files/data_file.h"

#include <functional>
#include <string>

#include "common/files/file_ops.h"
#include "common/files/file_registry.h"
#include "common/files/text_file_read.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/text/utf8_text.h"

namespace common {

namespace {

// Deletes the files whose names start with the path `req` gives for name part "*".
void DeleteMatching(FilePathReq req, EnvRec& env, bool withDebugLines,
                    const std::function<void(const std::string&)>& remove = CFFIL70M) {
    const std::string ownId = State().functionId;
    const auto debug = [&](const char* code, const std::string& message) {
        if (withDebugLines) WriteInfoLog(LogSwitch(10), ownId, log_tag::kDebug, code, message);
    };
    // With "*" as the name part and no extension, the pattern is the stem, the process part and
    // the sequence part, then "*". A sequence of 0 adds no digits, so CFFIL75M's pattern covers
    // every sequence. Page-fetch work files still get their forced extension after the "*".
    req.Concati = "*";
    req.FileExt = "";
    const std::string pattern = CFFIL02M(req, env);
    // This is read only after CFFIL02M, which sets env.currentFolder to the number's folder. The
    // listing gives bare names, so the folder is joined back on.
    const std::string folder = env.currentFolder;
    debug("01", "FullPath=" + folder);
    debug("02", "wFNameW =" + pattern);
    std::string match = CFFIL11M(pattern);
    debug("03", ownId + "FullPath=" + folder);
    debug("04", ownId + "OtFile  =" + match);
    // CFFIL11M took the names as a whole list, so removing each file inside the loop does not
    // change what CFFIL12M returns next.
    while (!match.empty()) {
        debug("05", ownId + "OtFile  =" + folder + "/" + match);
        remove(folder + "/" + match);
        match = CFFIL12M();
    }
}

// Opens one stage of the progress display when the caller has none running.
void BeginStage(MSGRec& msg) {
    // A caller already showing several stages keeps its count, and this read or write counts as
    // one more of its stages.
    if (msg.StageCount < 1) {
        msg.StageCount = 1;
        msg.StagesDone = 0;
    }
    ShowStagedProgress(msg);
}

void EndStage(MSGRec& msg, std::size_t count) {
    msg.lngNumerator = static_cast<long>(count);
    ++msg.StagesDone;
    ShowStagedProgress(msg);
}

}  // namespace

std::string BuildDataFilePath(long FNameIdx, long ProcIdx, long FNameSeq, const std::string& namePart,
                              const std::string& extension, EnvRec& env) {
    std::string ext = platform::TrimBlanks(extension);
    // CFFIL03M ends the run for a number with no registry extension, such as a page-fetch work
    // file, so a blank extension is only usable for the other numbers.
    if (ext.empty()) ext = CFFIL03M(FNameIdx);
    return CFFIL02M({FNameIdx, ProcIdx, FNameSeq, namePart, ext}, env);
}

bool FindDataFile(long FNameIdx, long ProcIdx, long FNameSeq, const std::string& namePart, const std::string& extension,
                  EnvRec& env, std::string& path) {
    path = BuildDataFilePath(FNameIdx, ProcIdx, FNameSeq, namePart, extension, env);
    if (CFFIL10M(path, "")) return true;
    path.clear();
    return false;
}

void CFFIL75M(long FNameIdx, long ProcIdx, EnvRec& env) {
    FunctionIdGuard guard("CFFIL75M");
    DeleteMatching({FNameIdx, ProcIdx, 0, "", ""}, env, true);
}

void CFFIL76M(long FNameIdx, long ProcIdx, long FNameSeq, EnvRec& env) {
    FunctionIdGuard guard("CFFIL76M");
    DeleteMatching({FNameIdx, ProcIdx, FNameSeq, "", ""}, env, false);
}

void CFFIL76M(long FNameIdx, long ProcIdx, long FNameSeq, EnvRec& env, DeferredRemovals& removals) {
    FunctionIdGuard guard("CFFIL76M");
    // The lambda holds `removals` by reference. Files queued here are removed by its thread after
    // this call returns, until the caller's Finish or the object's destruction.
    DeleteMatching({FNameIdx, ProcIdx, FNameSeq, "", ""}, env, false,
                   [&removals](const std::string& path) { removals.Remove(path); });
}

void DeleteDataFile(long FNameIdx, long ProcIdx, long FNameSeq, const std::string& namePart,
                    const std::string& extension, EnvRec& env) {
    std::string path;
    if (FindDataFile(FNameIdx, ProcIdx, FNameSeq, namePart, extension, env, path)) CFFIL70M(path);
}

bool CFTMP10M(MSGRec& msg, long FNameIdx, long ProcIdx, long FNameSeq, const std::string& namePart,
              const std::string& extension, long expectedCount, EnvRec& env, std::vector<std::string>& lines) {
    FunctionIdGuard guard("CFTMP10M");
    // The vector is cleared first, so a missing file leaves the caller no lines from an earlier
    // call.
    lines.clear();
    std::string path;
    if (!FindDataFile(FNameIdx, ProcIdx, FNameSeq, namePart, extension, env, path)) return false;
    BeginStage(msg);
    CFFIL25M(msg, expectedCount, lines, path);
    EndStage(msg, lines.size());
    return !lines.empty();
}

bool CFTMP30M(MSGRec& msg, long FNameIdx, long ProcIdx, long FNameSeq, const std::string& namePart,
              const std::string& extension, EnvRec& env, const std::vector<std::string>& lines) {
    FunctionIdGuard guard("CFTMP30M");
    // The path is built whether or not the file exists yet. The result reports only whether lines
    // were given, not how the write went.
    const std::string path = BuildDataFilePath(FNameIdx, ProcIdx, FNameSeq, namePart, extension, env);
    BeginStage(msg);
    CFFIL35M(msg, path, lines);
    EndStage(msg, lines.size());
    return !lines.empty();
}

}  // namespace common
