/*
 * Stores the system state record as one binary file. EachStoredField lists every field in stored
 * order, and the Writer and Reader adapters turn that single list into writing or parsing, so the
 * two directions cannot disagree on layout. Reading a missing or short file replaces it with a
 * default record. Writing goes through platform::AtomicReplace. Refreshing writes only when the
 * stored bytes differ from the record's bytes.
 */
#include "common/settings/system_state_file.h"

#include <stdexcept>
#include <utility>

#include "common/files/data_file.h"
#include "common/files/text_file_io.h"
#include "common/logs/logs.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/files/file_system.h"
#include "platform/files/record_io.h"

namespace common {

namespace {

// The stored fields in stored order; one list serves writing and reading.
template <typename Io, typename Rec>
void EachStoredField(Io& io, Rec& rec) {
    // The order of these calls is the file layout. Adding, removing or reordering one shifts every
    // later field, so files already on disk would parse wrongly or fail.
    for (auto& cell : rec.Checks.cells) io.Long(cell);
    // Fixed fields pass their byte width to FixedText; Text fields go through VarText.
    io.Fixed(rec.Method, 1);
    for (auto& code : rec.ReservedCodes) io.Fixed(code, 3);
    for (auto& value : rec.OptionIndexes) io.Long(value);
    io.Fixed(rec.ReservedText1, 4);
    io.Fixed(rec.Candle, 1);
    io.Fixed(rec.PeriodMode, 1);
    io.Text(rec.FromDate);
    io.Text(rec.ToDate);
    io.Fixed(rec.BackupFlag, 1);
    io.Text(rec.MultiCountText);
    io.Fixed(rec.ReservedText2, 4);
    io.Text(rec.DateFromInput);
    io.Text(rec.DateToInput);
    for (auto& value : rec.CountryChecks) io.Long(value);
    // Flags take 16 bits each (see Writer and Reader).
    for (auto& flag : rec.ReservedFlags) io.Flag(flag);
    io.Long(rec.ReservedLong1);
    for (auto& value : rec.ReservedBlock) io.Long(value);
    io.Text(rec.ReservedText3);
    for (auto& value : rec.ReservedLongs1) io.Long(value);
    for (auto& value : rec.ReservedLongs2) io.Long(value);
    for (auto& value : rec.PriceCountryFlags) io.Long(value);
    for (auto& value : rec.ReservedLongs3) io.Long(value);
    io.Long(rec.BackupCheck);
    io.Long(rec.ReservedLong2);
    io.Text(rec.ReservedText4);
}

struct Writer {
    platform::RecordWriter out;
    void Long(std::int32_t value) { out.Int32(value); }
    // True is stored as -1 and false as 0. On reading, any nonzero value counts as true.
    void Flag(bool value) { out.Int16(value ? -1 : 0); }
    void Fixed(const std::string& text, std::size_t bytes) { out.FixedText(text, bytes); }
    void Text(const std::string& text) { out.VarText(text); }
};

struct Reader {
    platform::RecordReader in;
    void Long(std::int32_t& value) { value = in.Int32(); }
    void Flag(bool& value) { value = in.Int16() != 0; }
    void Fixed(std::string& text, std::size_t bytes) { text = in.FixedText(bytes); }
    void Text(std::string& text) { text = in.VarText(); }
};

std::string StoredBytes(const SystemStateRec& rec) {
    Writer writer;
    EachStoredField(writer, rec);
    // The serialised bytes of the whole record, compared byte for byte by RefreshSystemStateFile.
    return std::string(writer.out.data());
}

std::string SystemStatePath(EnvRec& env) { return BuildDataFilePath(kSystemStateFileNumber, 0, 0, "", "", env); }

// The record the bytes begin with; false when they end before its last field.
bool ParseSystemState(const std::string& bytes, SystemStateRec& rec) {
    // Parsing into a fresh record means a failure leaves the caller's rec as it was.
    Reader reader{platform::RecordReader(bytes)};
    SystemStateRec parsed;
    try {
        EachStoredField(reader, parsed);
    } catch (const std::out_of_range&) {
        return false;
    }
    rec = std::move(parsed);
    return true;
}

}  // namespace

bool ReadSystemStateFile(EnvRec& env, SystemStateRec& rec) {
    FunctionIdGuard guard("ReadSystemStateFile");
    const std::string path = SystemStatePath(env);
    // A missing file skips the warning and goes straight to the default record.
    if (platform::FileExists(path)) {
        if (ParseSystemState(ReadFileBytes(path), rec)) return true;
        const RunState& state = State();
        WriteErrorLog(state.errorLogOn, state.functionId, log_tag::kWarning, "00",
                      "システム状態ファイルが不完全なため、初期値で作成し直しました。　" + path);
    }
    // The default is written at once, so the next read finds a complete file. False tells the
    // caller the record is a default.
    rec = SystemStateRec{};
    WriteSystemStateFile(env, rec);
    return false;
}

void WriteSystemStateFile(EnvRec& env, const SystemStateRec& rec) {
    FunctionIdGuard guard("WriteSystemStateFile");
    platform::AtomicReplace(SystemStatePath(env), StoredBytes(rec));
}

void RefreshSystemStateFile(EnvRec& env, SystemStateRec& rec) {
    // A missing or torn file has just been written. One that holds the record
    // as it would be written is current already: writing it again would only
    // ask for room, which a full disk refuses before every screen it shows.
    if (!ReadSystemStateFile(env, rec) || ReadFileBytes(SystemStatePath(env)) == StoredBytes(rec)) return;
    // Reached when the file parsed but its bytes differ from the re-serialised record, for example
    // a file with trailing bytes past the last field. Rewriting drops those bytes.
    WriteSystemStateFile(env, rec);
}

}  // namespace common
