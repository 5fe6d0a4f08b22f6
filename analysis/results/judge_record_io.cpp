#include "analysis/results/judge_record_io.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "analysis/results/record_fields.h"

namespace analysis {

namespace {

// Every stored field in stored order, for the writer and the reader alike, so
// the two can never disagree on the layout.
template <class Rec, class Io>
void EachStoredField(Rec& rec, Io& io) {
    io(rec.Key);
    io(rec.IndexValue);
    io(rec.FurtherLong);
    io(rec.LevelRows);
    io(rec.JudgeDate);
    io(rec.Direction);
    io(rec.TurnState);
    io(rec.CombinedRules);
    io(rec.SignalRules);
    io(rec.TurnRules);
    io(rec.Signal);
    io(rec.Turn);
    io(rec.SequenceNumber);
    io(rec.BlockNumber);
}

// Where the fields that are read or set alone lie in a stored record.
struct StoredOffsets {
    std::size_t judgeDate = 0;
    std::size_t direction = 0;
    std::size_t turnState = 0;
    std::size_t combinedRules = 0;
    std::size_t signalGainPct = 0;
    std::size_t sequenceNumber = 0;
    std::size_t blockNumber = 0;
};

// Writes the fields as FieldWriter does, noting each field (and each field of
// a date-and-price block) by its address with the offset it is written at.
struct OffsetNoter {
    platform::RecordWriter& out;
    std::vector<std::pair<const void*, std::size_t>>& starts;
    template <class T>
    void operator()(const T& field) {
        starts.emplace_back(&field, out.data().size());
        FieldWriter{out}(field);
    }
    void operator()(const SignalBlock& block) { EachBlockField(block, *this); }
};

// Found once by laying out a record as the writer does.
StoredOffsets FindStoredOffsets() {
    const KagiJudgeRec layout;
    platform::RecordWriter out;
    std::vector<std::pair<const void*, std::size_t>> starts;
    OffsetNoter noter{out, starts};
    EachStoredField(layout, noter);
    const auto at = [&starts](const void* field) {
        for (const auto& [address, offset] : starts) {
            if (address == field) return offset;
        }
        throw std::logic_error("a judgement record field the layout does not store");
    };
    return {at(&layout.JudgeDate),
            at(&layout.Direction),
            at(&layout.TurnState),
            at(&layout.CombinedRules),
            at(&layout.Signal.SignalGainPct),
            at(&layout.SequenceNumber),
            at(&layout.BlockNumber)};
}

const StoredOffsets& Offsets() {
    static const StoredOffsets offsets = FindStoredOffsets();
    return offsets;
}

// A reader of one stored record from the field at `offset` on.
platform::RecordReader ReaderAt(std::string_view record, std::size_t offset) {
    return platform::RecordReader(record.substr(std::min(offset, record.size())));
}

// Overwrites the stored number field at `offset` of a record's bytes.
void StoreNumber(char* record, std::size_t offset, std::int32_t value) {
    platform::RecordWriter out;
    out.Int32(value);
    std::memcpy(record + offset, out.data().data(), out.data().size());
}

}  // namespace

void StoreSequenceNumber(char* record, std::int32_t sequence) {
    StoreNumber(record, Offsets().sequenceNumber, sequence);
}

void StoreSortPlace(char* record, std::int32_t sequence, std::int32_t block) {
    StoreSequenceNumber(record, sequence);
    StoreNumber(record, Offsets().blockNumber, block);
}

double StoredJudgeDate(std::string_view record) { return ReaderAt(record, Offsets().judgeDate).Double(); }

void ReadJudgeKeySource(std::string_view record, JudgeKeySource& source) {
    const StoredOffsets& offsets = Offsets();
    // The Market leads the record.
    source.market = platform::RecordReader(record).FixedText(kMarketWidth);
    source.direction = ReaderAt(record, offsets.direction).FixedText(kFlagWidth);
    source.turnState = ReaderAt(record, offsets.turnState).FixedText(kFlagWidth);
    platform::RecordReader rules = ReaderAt(record, offsets.combinedRules);
    for (std::int32_t& word : source.combinedRules) word = rules.Int32();
    source.judgeDate = ReaderAt(record, offsets.judgeDate).Double();
    source.result = platform::Currency::FromRaw(ReaderAt(record, offsets.signalGainPct).CurrencyRaw());
}

void WriteJudgeRecord(platform::RecordWriter& out, const KagiJudgeRec& rec) {
    FieldWriter writer{out};
    EachStoredField(rec, writer);
}

void ReadJudgeRecord(platform::RecordReader& in, KagiJudgeRec& rec) {
    FieldReader reader{in};
    EachStoredField(rec, reader);
}

std::string JudgeRecordBytes(std::span<const KagiJudgeRec> recs) {
    platform::RecordWriter out;
    for (const KagiJudgeRec& rec : recs) WriteJudgeRecord(out, rec);
    return out.data();
}

}  // namespace analysis
