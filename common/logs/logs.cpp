/*
 * Formats the run and error logs and appends lines to them. Each Write*Log tests its enabled flag,
 * then AppendTo joins id, tag, code and message with commas and adds the process number and task
 * sequence read from State(). AppendLogLine caps the text, puts the date, the time of day and both
 * numbers in front, converts the line to CP932 and appends it. WriteErrorLog is the only writer
 * that targets the error log. LogVbError and LogProcIdxLine dump a trapped error and the current
 * State() context as a run of error-log lines.
 */
#include "common/logs/logs.h"

#include <fstream>

#include "common/logs/clock.h"
#include "common/state/run_state.h"
#include "platform/numbers/date.h"
#include "platform/numbers/number_format.h"
#include "platform/text/cp932.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace common {

namespace {

// Every writer goes through here. The path chooses the log, and the two numbers are read from
// State() at the moment of writing.
void AppendTo(const std::string& path, const std::string& procedureId, const std::string& tag, const std::string& code,
              const std::string& message) {
    const RunState& state = State();
    AppendLogLine(path, state.processNumber, state.taskSequence, procedureId + "," + tag + "," + code + "," + message);
}

// An id that is blank after trimming shows as eight stars, so no dump line ends bare after its
// '='.
std::string OrStars(const std::string& value) { return platform::TrimBlanks(value).empty() ? "********" : value; }

}  // namespace

// Numbers outside 1..17 read as off instead of indexing logSwitch. Since n indexes the array
// directly, slot 0 is never read.
bool LogSwitch(int n) { return n >= 1 && n <= 17 && State().logSwitch[static_cast<std::size_t>(n)]; }

// The excerpt is cut in characters; then each byte below 0x20 and the byte 0x7F is escaped. Bytes
// of 0x80 and above pass unchanged, so multi-byte characters stay whole.
std::string ShownInLog(std::string_view text) {
    const std::string excerpt = platform::LeftChars(text, kLogExcerptChars);
    std::string shown;
    shown.reserve(excerpt.size());
    for (const char c : excerpt) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            platform::AppendHexByte(shown, byte);
        } else {
            shown += c;
        }
    }
    // The size shown is the whole input's size in bytes, although the cut was counted in
    // characters.
    if (excerpt.size() < text.size()) shown += "…（" + std::to_string(text.size()) + "バイト）";
    return shown;
}

void AppendLogLine(const std::string& logPath, long processNumber, long taskSequence, const std::string& text) {
    // An empty path means the log is not set up, so the line is dropped silently.
    if (logPath.empty()) {
        return;
    }
    // A 9000-byte text is cut at 8192, or a little lower when byte 8192 is a UTF-8 continuation
    // byte (10xxxxxx), so that the kept text ends on a whole character.
    std::string_view shown = text;
    if (shown.size() > kLogLineBytes) {
        // Cut before a character, never inside one.
        std::size_t cut = kLogLineBytes;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown = shown.substr(0, cut);
    }
    // The layout is date, hh:mm:ss.fff, process number and task sequence (pattern "000"), then the
    // text, all comma-separated. A trailing '…' marks a cut text, and CRLF ends every line.
    const std::string line = platform::DateText(platform::Now().date) + "," + TimeOfDayText() + "," +
                             platform::FormatNumber(static_cast<double>(processNumber), "000") + "," +
                             platform::FormatNumber(static_cast<double>(taskSequence), "000") + "," +
                             std::string(shown) + (shown.size() < text.size() ? "…" : "") + "\r\n";
    // Opened and closed per line, so that every line written survives a crash.
    // A log that cannot be written must not stop the work it reports on.
    std::ofstream out(logPath, std::ios::binary | std::ios::app);
    // The conversion comes after the cap, so kLogLineBytes limits the UTF-8 text, not the bytes
    // written. On a stream that failed to open, write does nothing and throws nothing by default.
    const std::string bytes = platform::ToCp932(line).bytes;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteRunLog(bool enabled, const std::string& procedureId, const std::string& tag, const std::string& code,
                 const std::string& message) {
    if (enabled) AppendTo(State().runLogPath, procedureId, tag, code, message);
}

void WriteAbendLine(const std::string& procedureId) {
    // The line always depends on switch 1, uses code "00" and names the current process from
    // State().context.
    WriteRunLog(LogSwitch(1), procedureId, log_tag::kAbend, "00",
                procedureId + " End(Abnormal)  : " + State().context.processName);
}

void WriteStepLog(bool enabled, const std::string& procedureId, const std::string& tag, const std::string& code,
                  const std::string& message) {
    if (enabled) AppendTo(State().runLogPath, procedureId, tag, code, message);
}

void WriteExecLog(bool enabled, const std::string& procedureId, const std::string& tag, const std::string& code,
                  const std::string& message) {
    if (enabled) AppendTo(State().runLogPath, procedureId, tag, code, message);
}

void WriteProcLog(bool enabled, const std::string& procedureId, const std::string& tag, const std::string& code,
                  const std::string& message) {
    if (enabled) AppendTo(State().runLogPath, procedureId, tag, code, message);
}

void WriteInfoLog(bool enabled, const std::string& procedureId, const std::string& tag, const std::string& code,
                  const std::string& message) {
    if (enabled) AppendTo(State().runLogPath, procedureId, tag, code, message);
}

void WriteErrorLog(bool enabled, const std::string& procedureId, const std::string& tag, const std::string& code,
                   const std::string& message) {
    // Unlike the other writers, this one appends to errorLogPath.
    if (enabled) AppendTo(State().errorLogPath, procedureId, tag, code, message);
}

void LogVbError(const std::string& callerText, int, const std::string& ownProcedureId,
                const platform::TrappedError& error) {
    const RunState& state = State();
    // There are eleven lines, the caller's text first. Each is written as its own error-log line
    // in this order, and full-width blanks indent the labels under the caller's text.
    const std::string lines[] = {
        callerText,
        "　　Err.Msg   =" + error.description(),
        "　　Err.Src   =" + error.source(),
        "　　ExecProcNm=" + state.context.processName,
        "　　ExecProcID=" + state.context.processId,
        "　　MyID      =" + OrStars(ownProcedureId),
        "　　ProcID    =" + OrStars(state.procedureId),
        "　　FuncID    =" + OrStars(state.functionId),
        "　　ErrFName=" + state.errFileName,
        "　　ErrFileNum=" + std::to_string(state.errFileNumber),
        "　　ErrStep=" + state.errStep,
    };
    // Each line is gated by state.errorLogOn, so with the error log off nothing of the dump is
    // written.
    for (const std::string& line : lines) {
        WriteErrorLog(state.errorLogOn, ownProcedureId, log_tag::kErrApl, "00", line);
    }
}

// Writes the same dump as LogVbError, then one more line with the process index.
void LogProcIdxLine(const std::string& callerText, int style, const std::string& ownProcedureId, long processNumber,
                    const platform::TrappedError& error) {
    LogVbError(callerText, style, ownProcedureId, error);
    WriteErrorLog(State().errorLogOn, ownProcedureId, log_tag::kErrApl, "00",
                  "　　ProcIdx   =" + std::to_string(processNumber));
}

}  // namespace common
