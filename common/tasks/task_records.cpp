/*
 * Converts task-control and task-detail records to and from bytes. Each layout is described once
 * as a field-by-field template. That template is run with Writer to serialize and with Reader to
 * parse, so both directions share one field order and width. Text fields have fixed byte widths,
 * counts are 32-bit integers, and the detail record's three paths are variable-length. Parsing
 * yields no record when RecordReader runs out of bytes.
 */
#include "common/tasks/task_records.h"

#include <stdexcept>

#include "platform/files/record_io.h"

namespace common {

namespace {

// One description of each layout serves both directions.
template <typename Io, typename Rec>
void TSCFields(Io& io, Rec& rec) {
    // Widths 8, 6, 20, 1 and 5 form a 40-byte text head that both layouts share.
    io.Text(rec.TaskDate, 8);
    io.Text(rec.TaskTime, 6);
    io.Text(rec.TaskNo, 20);
    io.Text(rec.TaskStatus, 1);
    io.Text(rec.Filler1, 5);
    // These 13 integers follow in storage order; VbErrorCode sits between TaskCount and
    // WaitingCount.
    for (auto* value : {&rec.ProcIdx, &rec.SlotCount, &rec.TaskSequence, &rec.TaskMax, &rec.TaskCount, &rec.VbErrorCode,
                        &rec.WaitingCount, &rec.StartingCount, &rec.RunningCount, &rec.DoneCount, &rec.SuspendedCount,
                        &rec.FailedCount, &rec.Reserved}) {
        io.Long(*value);
    }
}

template <typename Io, typename Rec>
void TSDFields(Io& io, Rec& rec) {
    io.Text(rec.TaskDate, 8);
    io.Text(rec.TaskTime, 6);
    io.Text(rec.TaskNo, 20);
    io.Text(rec.TaskStatus, 1);
    io.Text(rec.Filler1, 5);
    io.Long(rec.ProcIdx);
    io.Long(rec.TaskSlot);
    io.Long(rec.TaskSequence);
    io.Text(rec.TaskRequest, 1);
    io.Long(rec.TargetCount);
    io.Long(rec.CompleteCount);
    io.Long(rec.VbErrorCode);
    // The three variable-length paths come last, after every fixed-width field.
    io.Var(rec.Path);
    io.Var(rec.MainPath);
    io.Var(rec.TaskPath);
}

struct Writer {
    platform::RecordWriter out;
    void Text(const std::string& value, std::size_t bytes) { out.FixedText(value, bytes); }
    // Writer takes const references, so the same templates accept the const record being
    // serialized.
    void Long(const std::int32_t& value) { out.Int32(value); }
    void Var(const std::string& value) { out.VarText(value); }
};

struct Reader {
    platform::RecordReader in;
    void Text(std::string& value, std::size_t bytes) { value = in.FixedText(bytes); }
    void Long(std::int32_t& value) { value = in.Int32(); }
    void Var(std::string& value) { value = in.VarText(); }
};

template <typename Rec, typename Fields>
std::optional<Rec> Parse(std::string_view bytes, Fields fields) {
    // A record cut short throws std::out_of_range partway through; the catch turns it into
    // nullopt, so a half-filled record never escapes. Other exceptions pass through.
    Reader reader{platform::RecordReader(bytes)};
    Rec rec;
    try {
        fields(reader, rec);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    return rec;
}

}  // namespace

std::string SerializeTSCRec(const TSCRec& rec) {
    Writer writer;
    TSCFields(writer, rec);
    return writer.out.data();
}

std::string SerializeTSDRec(const TSDRec& rec) {
    Writer writer;
    TSDFields(writer, rec);
    return writer.out.data();
}

std::optional<TSCRec> ParseTSCRec(std::string_view bytes) {
    return Parse<TSCRec>(bytes, [](Reader& r, TSCRec& rec) { TSCFields(r, rec); });
}

std::optional<TSDRec> ParseTSDRec(std::string_view bytes) {
    return Parse<TSDRec>(bytes, [](Reader& r, TSDRec& rec) { TSDFields(r, rec); });
}

}  // namespace common
