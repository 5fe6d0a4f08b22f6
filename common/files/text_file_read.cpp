/*
 * Reads CP932 text files into UTF-8 lines or one text, and records in State().missingFilePath a
 * path that is not there. The CFFIL readers check that the file exists (CFFIL10M) and then read it
 * by path, so they open it twice. ReadFileIfPresent and ReadLinesIfPresent read at a single
 * opening, and they tell a missing path from one that is there but unreadable.
 */
#include "common/files/text_file_read.h"

#include "common/files/text_file_io.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/screens/message_style.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/files/file_system.h"

namespace common {

bool CFFIL10M(const std::string& path, const std::string& label) {
    FunctionIdGuard guard("CFFIL10M");
    RunState& state = State();
    // Cleared first, so a call that finds the file leaves no path from an earlier call.
    state.missingFilePath.clear();
    if (platform::FileExists(path)) return true;
    state.missingFilePath = path;
    // An empty label checks quietly, which is how CFFIL21M and CFFIL23M use it.
    if (!label.empty()) {
        const std::string message = "ファイル[ " + label + " ]" + "が存在しません。" + "\r\n";
        WriteErrorLog(state.errorLogOn, "CFFIL10M", log_tag::kErrApl, "00", message);
        WriteErrorLog(state.errorLogOn, "CFFIL10M", log_tag::kErrApl, "00", path);
        ShowMessage(message, msg_style::kCritical);
    }
    return false;
}

std::optional<FileBytes> ReadFileIfPresent(const std::string& path) {
    RunState& state = State();
    state.missingFilePath.clear();
    std::optional<FileBytes> bytes = ReadRegularFileBytes(path);
    if (!bytes) state.missingFilePath = path;
    return bytes;
}

void CFFIL20M(const std::string& path, std::vector<std::string>& lines) {
    FunctionIdGuard guard("CFFIL20M");
    lines = DecodeLines(ReadFileBytes(path), path);
}

bool CFFIL21M(const std::string& path, std::vector<std::string>& lines) {
    FunctionIdGuard guard("CFFIL21M");
    lines.clear();
    if (!CFFIL10M(path, "")) return false;
    CFFIL20M(path, lines);
    return !lines.empty();
}

bool ReadLinesIfPresent(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    const std::optional<FileBytes> bytes = ReadFileIfPresent(path);
    if (!bytes) return false;
    lines = DecodeLines(bytes->view(), path);
    return !lines.empty();
}

bool CFFIL23M(const std::string& path, std::string& text) {
    FunctionIdGuard guard("CFFIL23M");
    text.clear();
    if (!CFFIL10M(path, "")) return false;
    text = DecodeText(ReadFileBytes(path), path);
    return !text.empty();
}

void CFFIL25M(MSGRec& msg, long expectedCount, std::vector<std::string>& lines, const std::string& path) {
    FunctionIdGuard guard("CFFIL25M");
    msg.lngNumerator = 0;
    msg.lngDenominator = expectedCount;
    ShowStagedProgress(msg);
    const long step = LineProgressStep(expectedCount);
    // The callback runs before each line, so the numerator shows the lines already read. With 250
    // expected lines the step is 2 (2.5 rounds half to even), and the numerator is set at 0, 2, 4
    // and so on. The first call shows again the 0 set above.
    lines = DecodeLines(ReadFileBytes(path), path, [&](std::size_t linesRead) {
        const long k = static_cast<long>(linesRead);
        if (k % step == 0) {
            msg.lngNumerator = k;
            ShowStagedProgress(msg);
        }
    });
}

long UpperBoundOrZero(const std::vector<std::string>& lines) { return static_cast<long>(lines.size()); }

}  // namespace common
