/*
 * Reads and writes a country's judgement-result files, which hold fixed-size records of
 * kKagiJudgeRecSize bytes back to back. A range of whole records is read by seeking. A whole file
 * is read either into full records or into only the keys the tally needs, with progress shown
 * through MSGRec. Gathering appends each part's records dated on or after a cut-off to one byte
 * buffer, numbers them on, makes a gather line for each and appends the new bytes to the run's
 * gathered file. ReadPartRecordsAhead can do a part's reading early, and GatherPartRecords uses
 * that result only while the file version and cut-off still match.
 */
#include "analysis/results/judge_result_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "analysis/results/judge_aggregation.h"
#include "analysis/results/judge_list.h"
#include "analysis/results/judge_record_io.h"
#include "common/files/file_registry.h"
#include "common/files/text_file_io.h"
#include "common/markets/markets.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "platform/files/file_system.h"
#include "platform/numbers/number_format.h"

namespace analysis {

namespace {

constexpr const char* kCrLf = "\r\n";

// The pattern groups thousands, so 12345 shows as "12,345".
std::string CountText(long n) { return platform::FormatNumber(static_cast<double>(n), "###,###,##0"); }

void ShowReadCount(common::MSGRec& msg, long done) {
    msg.lngNumerator = done;
    msg.LabelText2 = std::string(kCrLf) + "鉤足法則判定結果の読込中　" + CountText(done) + "件";
    common::ShowProgress(msg);
}

void FinishProgress(common::MSGRec& msg) {
    // Setting the numerator to the denominator shows the bar full. Clearing the label removes the
    // running count.
    msg.lngNumerator = msg.lngDenominator;
    msg.LabelText2.clear();
    common::ShowProgress(msg);
}

// Reads the bytes of a whole file into `out` after `count` (mode 1: from the
// start), calling `show` before each record whose count so far is a multiple
// of `stride`. Each record is read by `read(stored, item, n)` into a fresh
// element, n being its new count; a trailing part record (an interrupted
// append) is not a record.
template <class T, class Read, class Show>
void ReadIntoArray(std::string_view bytes, long mode, long stride, long& count, std::vector<T>& out, Read read,
                   Show show) {
    // Integer division ignores a trailing part record, so 2.5 records' worth of bytes reads as 2
    // records.
    const std::size_t records = bytes.size() / kKagiJudgeRecSize;
    if (mode == 1) count = 0;
    // Any other mode keeps the first `count` elements and drops whatever lies beyond them.
    out.resize(static_cast<std::size_t>(count));
    out.reserve(out.size() + records);
    for (std::size_t r = 0; r < records; ++r) {
        // The check comes before the increment, so with stride 1000 progress shows at 0, 1000,
        // 2000 and so on. The count passed to `read` is the record's 1-based number.
        if (count % stride == 0) show(count);
        ++count;
        read(bytes.substr(r * kKagiJudgeRecSize, kKagiJudgeRecSize), out.emplace_back(), count);
    }
    // An empty file read in mode 1 still leaves one default element.
    if (out.empty()) out.resize(1);
}

}  // namespace

std::string CountryDataFilePath(common::EnvRec& env, long fileNumber, long procIdx, long taskSeq,
                                const std::string& country, const std::string& nameText, const std::string& extension) {
    std::string namePart = nameText;
    if (const common::Market* market = common::MatchMarket(country)) {
        // A known country's display name goes in full-width parentheses ahead of `nameText`.
        namePart = std::string("（") + market->name + "）" + nameText;
    }
    return common::CFFIL02M({fileNumber, procIdx, taskSeq, namePart, extension}, env);
}

void AppendJudgeRecords(const std::string& path, std::span<const KagiJudgeRec> recs) {
    common::AppendingFile file(path);
    AppendJudgeRecords(file, recs);
    file.Close();
}

void AppendJudgeRecords(common::AppendingFile& file, std::span<const KagiJudgeRec> recs) {
    file.Append(JudgeRecordBytes(recs));
}

void ReplaceOrAppend(const std::string& path, long mode, std::string_view bytes) {
    if (mode == 1) {
        platform::AtomicReplace(path, bytes);
    } else {
        common::AppendFileBytes(path, bytes);
    }
}

bool ReadJudgeResultList(common::MSGRec& msg, long procIdx, long taskSeq, const std::string& country,
                         const std::string& nameText, common::EnvRec& env, long first, long last, long& count,
                         std::vector<KagiJudgeRec>& recs) {
    common::FunctionIdGuard guard("ReadJudgeResultList");
    const std::string path = CountryDataFilePath(env, kJudgeResultFileNumber, procIdx, taskSeq, country, nameText,
                                                 common::CFFIL03M(kJudgeResultFileNumber));
    if (!platform::FileExists(path)) return false;

    // Clamped at 0, so `last` below `first` reserves and reports nothing.
    const long wanted = std::max(0L, last - first + 1);
    msg.lngDenominator = wanted;
    msg.lngNumerator = 0;
    msg.LabelText2 = std::string(kCrLf) + kCrLf + "鉤足法則判定結果の読込中";
    common::ShowProgress(msg);

    recs.clear();
    recs.reserve(static_cast<std::size_t>(wanted));
    std::ifstream file(path, std::ios::binary);
    std::string bytes(kKagiJudgeRecSize, '\0');
    // The loop starts at record 1 at the lowest, so first -2 and last 3 read records 1 to 3 into
    // elements 0 to 2.
    for (long number = std::max(first, 1L); number <= last; ++number) {
        msg.lngNumerator = static_cast<long>(recs.size());
        // Record number 3 starts at byte 2 × kKagiJudgeRecSize.
        file.seekg(static_cast<std::streamoff>(number - 1) * static_cast<std::streamoff>(kKagiJudgeRecSize));
        // A short read at the end of the file stops the loop, so a `last` past the end gives only
        // the records the file holds.
        if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) break;
        platform::RecordReader in(bytes);
        ReadJudgeRecord(in, recs.emplace_back());
    }
    count = static_cast<long>(recs.size());
    const bool any = count > 0;
    // When nothing was read, one empty element is kept and false is returned.
    if (!any) recs.resize(1);
    FinishProgress(msg);
    return any;
}

bool CFKGR13M(common::MSGRec& msg, const std::string& country, long mode, long fileNumber, long procIdx, long taskSeq,
              const std::string& nameText, const std::string& extension, common::EnvRec& env, long& count,
              std::vector<JudgeKeys>& keys) {
    common::FunctionIdGuard guard("CFKGR13M");
    const std::string path = CountryDataFilePath(env, fileNumber, procIdx, taskSeq, country, nameText, extension);
    if (!platform::FileExists(path)) return false;

    // The last gathering's count stands in for the file's, which is not known
    // before the read.
    msg.lngDenominator = common::ReadSettingLongDefaultOne(common::SettingKeyPath("Counter", "CntTrlKgr" + country));
    const long stride = common::LineProgressStep(msg.lngDenominator);
    // The stage count is raised to at least 1 before any progress is shown.
    if (msg.StageCount < 1) msg.StageCount = 1;
    const auto show = [&msg](long done) { ShowReadCount(msg, done); };
    // One source serves every record, because each ReadJudgeKeySource sets all six of its fields.
    JudgeKeySource source;
    ReadIntoArray(
        common::ReadFileBytes(path), mode, stride, count, keys,
        [&source](std::string_view record, JudgeKeys& item, long) {
            // Only the key fields are read from the bytes. No whole KagiJudgeRec is built for the
            // tally.
            ReadJudgeKeySource(record, source);
            DeriveJudgeKeys(source, item);
        },
        show);
    FinishProgress(msg);
    return true;
}

bool CFKGR10M(common::MSGRec& msg, const std::string& country, long mode, long fileNumber, long procIdx, long taskSeq,
              const std::string& nameText, const std::string& extension, common::EnvRec& env, long& count,
              std::vector<KagiJudgeRec>& recs) {
    common::FunctionIdGuard guard("CFKGR10M");
    const std::string path = CountryDataFilePath(env, fileNumber, procIdx, taskSeq, country, nameText, extension);
    if (!platform::FileExists(path)) return false;

    const long stride = common::AtLeastOne(msg.ProgressStride);
    const auto show = [&msg](long done) { ShowReadCount(msg, done); };
    ReadIntoArray(
        common::ReadFileBytes(path), mode, stride, count, recs,
        [](std::string_view stored, KagiJudgeRec& rec, long n) {
            platform::RecordReader in(stored);
            ReadJudgeRecord(in, rec);
            // The derived list part uses the record's 1-based count in the file as its position.
            DeriveJudgeList(rec, n);
        },
        show);
    FinishProgress(msg);
    return true;
}

namespace {

// Keeps of the records from `start` on those dated on or after `cutOff`,
// moved up in place behind `start`, and adds the keys of each to `keys`.
void KeepRecordsFrom(std::string& records, std::size_t start, double cutOff, std::vector<JudgeKeys>& keys) {
    // Only whole records after `start` count. Any trailing part record is dropped by the resize
    // below.
    const std::size_t count = (records.size() - start) / kKagiJudgeRecSize;
    // `end` is the write position. Kept records move forward in their order, so each is written no
    // later than it was read.
    std::size_t end = start;
    JudgeKeySource source;
    for (std::size_t r = 0; r < count; ++r) {
        const std::string_view stored =
            std::string_view(records).substr(start + r * kKagiJudgeRecSize, kKagiJudgeRecSize);
        // A record dated before the cut-off gets no keys either, so keys and kept records stay
        // paired one to one in the same order.
        if (StoredJudgeDate(stored) < cutOff) continue;
        ReadJudgeKeySource(stored, source);
        DeriveJudgeKeys(source, keys.emplace_back());
        char* to = records.data() + end;
        // The copy is skipped while no record has been dropped, since each record is then already
        // in place.
        if (to != stored.data()) std::memmove(to, stored.data(), kKagiJudgeRecSize);
        end += kKagiJudgeRecSize;
    }
    records.resize(end);
}

bool Usable(const PartRecordsAhead* ahead, const std::string& path, double cutOff) {
    // The early read stands only if it exists, used the same cut-off and the file's version is
    // still the one it was read from.
    return ahead != nullptr && ahead->cutOff == cutOff && platform::CurrentFileVersion(path) == ahead->file;
}

}  // namespace

std::string PartResultFilePath(const std::string& country, long fileNumber, long procIdx, long taskSeq,
                               const std::string& extension, common::EnvRec& partEnv) {
    return CountryDataFilePath(partEnv, fileNumber, procIdx, taskSeq, country, "", extension);
}

std::optional<PartRecordsAhead> ReadPartRecordsAhead(const std::string& path, double cutOff) {
    const std::optional<platform::FileVersion> before = platform::CurrentFileVersion(path);
    if (!before || !platform::FileExists(path)) return std::nullopt;
    PartRecordsAhead ahead{*before, cutOff, common::ReadFileBytes(path), {}};
    // A version that differs after the read means the file was written meanwhile, so the bytes are
    // discarded.
    if (platform::CurrentFileVersion(path) != before) return std::nullopt;
    // The buffer holds only this file, so compaction starts at 0.
    KeepRecordsFrom(ahead.records, 0, cutOff, ahead.keys);
    return ahead;
}

void GatherPartRecords(common::MSGRec& msg, const std::string& country, long fileNumber, long procIdx, long taskSeq,
                       const std::string& extension, common::EnvRec& partEnv, common::EnvRec& env, double cutOff,
                       const PartRecordsAhead* ahead, GatheredResults& gathered) {
    common::FunctionIdGuard guard("GatherPartRecords");
    const std::string path = PartResultFilePath(country, fileNumber, procIdx, taskSeq, extension, partEnv);
    if (!platform::FileExists(path)) return;

    // The part is read behind the records gathered so far and its kept
    // records are moved up in place, so they are neither read whole nor
    // copied; then they are numbered on.
    std::string& records = gathered.records;
    const std::size_t start = records.size();
    // `start` and `firstKey` mark where this part's records and keys begin, and the numbering loop
    // below works only from there on.
    const std::size_t firstKey = gathered.keys.size();
    if (Usable(ahead, path, cutOff)) {
        // The early read's records are already compacted, so they are appended as they are.
        records += ahead->records;
        gathered.keys.insert(gathered.keys.end(), ahead->keys.begin(), ahead->keys.end());
    } else {
        common::ReadFileBytesInto(path, records);
        KeepRecordsFrom(records, start, cutOff, gathered.keys);
    }
    const long stride = common::AtLeastOne(msg.ProgressStride);
    // Keys and kept records share their order, so key k belongs to the record at `start` + (k -
    // firstKey) records. With `count` at 120 and three kept records, they are numbered 121 to 123,
    // and their gather lines end in "@00000121" and so on.
    for (std::size_t k = firstKey; k < gathered.keys.size(); ++k) {
        const long kept = static_cast<long>(k - firstKey);
        if (kept % stride == 0) ShowReadCount(msg, kept);
        const long n = ++gathered.count;
        gathered.lines.push_back(GatherLine(gathered.keys[k].sortText, n));
        StoreSequenceNumber(records.data() + start + static_cast<std::size_t>(kept) * kKagiJudgeRecSize,
                            static_cast<std::int32_t>(n));
    }
    FinishProgress(msg);
    // The gathered file is written only when this part kept a record. Only this part's new bytes
    // are appended to it, with mode 2.
    if (records.size() > start) {
        msg.LabelText2 = std::string(kCrLf) + kCrLf + "罫線鉤足判定結果の出力中　";
        ReplaceOrAppend(CountryDataFilePath(env, fileNumber, 0, 0, country, kGatheredNamePart, extension), 2,
                        std::string_view(records).substr(start));
        FinishProgress(msg);
    }
}

void CFKGR52M(common::MSGRec& msg, common::EnvRec& env, long fileNumber, long mode, const std::string& country,
              const std::string& nameText, const std::string& extension, std::span<const KagiJudgeRec> recs) {
    common::FunctionIdGuard guard("CFKGR52M");
    // With no records, no path is built and no file is touched.
    if (recs.empty()) return;
    const std::string path = CountryDataFilePath(env, fileNumber, 0, 0, country, nameText, extension);

    const long n = static_cast<long>(recs.size());
    const long stride = common::LineProgressStep(n);
    msg.lngDenominator = n;
    msg.LabelText2 = std::string(kCrLf) + kCrLf + "罫線鉤足判定結果の出力中　";
    platform::RecordWriter out;
    for (long i = 1; i <= n; ++i) {
        WriteJudgeRecord(out, recs[static_cast<std::size_t>(i - 1)]);
        // Progress shows only at multiples of the stride, and the file is written once, after
        // every record is in the buffer.
        if (i % stride == 0) {
            msg.lngNumerator = i;
            common::ShowProgress(msg);
        }
    }
    ReplaceOrAppend(path, mode, out.data());
    FinishProgress(msg);
}

}  // namespace analysis
