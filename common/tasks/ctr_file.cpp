/*
 * Keeps one fixed 54-byte record per process number in the processing-control file, serialized
 * field by field. Every write reads the whole file and patches the record's slot. When the slot
 * lies past the end, the file is first grown with zero bytes; the whole file is then replaced
 * atomically. The mark and step routines re-read the record before changing it, so the caller's
 * record is overwritten with what the file holds. SetCtrRecStep also copies the step into the
 * settings key MirControl\Common\Step.
 */
#include "common/tasks/ctr_file.h"

#include "common/files/file_numbers.h"
#include "common/files/file_registry.h"
#include "common/files/text_file_io.h"
#include "common/logs/clock.h"
#include "common/settings/settings.h"
#include "platform/files/file_system.h"
#include "platform/files/record_io.h"

namespace common {

namespace {

std::string CtrFilePath(EnvRec& env) {
    return CFFIL02M({file_number::kProcessingControl, 0, 0, "", CFFIL03M(file_number::kProcessingControl)}, env);
}

// The slot of process number n starts at (n - 1) x 54, for example 108 for process 3; numbers
// below 1 share slot 0 with process 1.
std::size_t Offset(long processNumber) {
    return static_cast<std::size_t>(processNumber < 1 ? 0 : processNumber - 1) * kCtrRecSize;
}

// Eight 32-bit numbers (32 bytes), then texts of 8, 4, 1, 2 and 7 bytes, make 54 bytes, in the
// order Parse reads them back.
std::string Serialize(const CtrRec& rec) {
    platform::RecordWriter out;
    for (const std::int32_t value : {rec.WriteDate, rec.WriteTime, rec.Reserved1, rec.Reserved2, rec.StartDate,
                                     rec.StartTime, rec.EndDate, rec.EndTime}) {
        out.Int32(value);
    }
    out.FixedText(rec.ReservedText1, 8);
    out.FixedText(rec.ReservedText2, 4);
    out.FixedText(rec.Status, 1);
    out.FixedText(rec.Step, 2);
    out.FixedText(rec.ReservedText3, 7);
    return out.data();
}

// A record past the end of the file, or a partial one, reads as zero bytes.
CtrRec Parse(std::string bytes) {
    // Padding to 54 bytes lets the reader run over a short or empty slice.
    bytes.resize(kCtrRecSize, '\0');
    platform::RecordReader in(bytes);
    CtrRec rec;
    for (std::int32_t* value : {&rec.WriteDate, &rec.WriteTime, &rec.Reserved1, &rec.Reserved2, &rec.StartDate,
                                &rec.StartTime, &rec.EndDate, &rec.EndTime}) {
        *value = in.Int32();
    }
    rec.ReservedText1 = in.FixedText(8);
    rec.ReservedText2 = in.FixedText(4);
    rec.Status = in.FixedText(1);
    rec.Step = in.FixedText(2);
    rec.ReservedText3 = in.FixedText(7);
    return rec;
}

// The clock numbers are narrowed to 32 bits for the stored fields.
void Now(std::int32_t& date, std::int32_t& time) {
    long d = 0;
    long t = 0;
    GetNowNumbers(d, t);
    date = static_cast<std::int32_t>(d);
    time = static_cast<std::int32_t>(t);
}

}  // namespace

namespace {

// A start or an end: the letter, step "00" and that moment's stamp.
void Mark(long processNumber, EnvRec& env, CtrRec& rec, const std::string& status, std::int32_t CtrRec::*date,
          std::int32_t CtrRec::*time) {
    // Reads first, so that only the status, step and stamp change and every other field keeps its
    // file value.
    ReadCtrRec(processNumber, env, rec);
    rec.Status = status;
    rec.Step = "00";
    Now(rec.*date, rec.*time);
    WriteCtrRec(processNumber, env, rec);
}

}  // namespace

void ClearCtrRec(CtrRec& rec) {
    rec = CtrRec{};
    // Texts are blank-filled to their stored widths; the numbers stay at zero.
    rec.ReservedText1.assign(8, ' ');
    rec.ReservedText2.assign(4, ' ');
    rec.Status.assign(1, ' ');
    rec.Step.assign(2, ' ');
    rec.ReservedText3.assign(7, ' ');
}

void ReadCtrRec(long processNumber, EnvRec& env, CtrRec& rec) {
    const std::string path = CtrFilePath(env);
    if (!platform::FileExists(path)) {
        // A first run starts from a cleared record, never from whatever the caller held.
        ClearCtrRec(rec);
        WriteCtrRec(processNumber, env, rec);
        // Cleared again because WriteCtrRec has stamped the write date and time into rec.
        ClearCtrRec(rec);
        return;
    }
    const std::string bytes = ReadFileBytes(path);
    const std::size_t at = Offset(processNumber);
    rec = Parse(at < bytes.size() ? bytes.substr(at, kCtrRecSize) : std::string());
}

void WriteCtrRec(long processNumber, EnvRec& env, CtrRec& rec) {
    // The write stamp is also set in the caller's record, on every write.
    Now(rec.WriteDate, rec.WriteTime);
    const std::string path = CtrFilePath(env);
    std::string bytes = platform::FileExists(path) ? ReadFileBytes(path) : std::string();
    const std::size_t at = Offset(processNumber);
    if (bytes.size() < at + kCtrRecSize) bytes.resize(at + kCtrRecSize, '\0');
    bytes.replace(at, kCtrRecSize, Serialize(rec));
    platform::AtomicReplace(path, bytes);
}

void MarkCtrRecStart(long processNumber, EnvRec& env, CtrRec& rec, const std::string& status) {
    Mark(processNumber, env, rec, status, &CtrRec::StartDate, &CtrRec::StartTime);
}

void SetCtrRecStep(long processNumber, EnvRec& env, CtrRec& rec, const std::string& step) {
    ReadCtrRec(processNumber, env, rec);
    rec.Step = step;
    WriteCtrRec(processNumber, env, rec);
    WriteSetting("MirControl\\Common\\Step", step);
}

void MarkCtrRecEnd(long processNumber, EnvRec& env, CtrRec& rec, const std::string& status) {
    Mark(processNumber, env, rec, status, &CtrRec::EndDate, &CtrRec::EndTime);
}

}  // namespace common
