/*
 * Reads and writes the tally's summary file, a run of fixed kKagiSummaryRecSize-byte records. One
 * field list, EachStoredField, drives both FieldReader and FieldWriter. Reading a whole file with
 * a level and family filter, reading one record by number and writing a row list therefore all
 * share one layout. Read rows also get numeric fields derived from their stored texts and amounts,
 * and written rows are buffered whole and handed to ReplaceOrAppend once.
 */
#include "analysis/results/summary_file.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string_view>

#include "analysis/kagi/kagi_line_rec.h"
#include "analysis/results/judge_result_file.h"
#include "analysis/results/record_fields.h"
#include "common/files/file_registry.h"
#include "common/files/text_file_io.h"
#include "common/state/procedure_guard.h"
#include "common/text/text_compare.h"
#include "platform/files/file_system.h"
#include "platform/files/record_io.h"
#include "platform/numbers/integer_round.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/numeric_text.h"

namespace analysis {

namespace {

constexpr const char* kCrLf = "\r\n";

// Every stored field in stored order, for the writer and the reader alike.
template <class Rec, class Io>
void EachStoredField(Rec& rec, Io& io) {
    // With four-byte integers and eight-byte Currency values the list adds up to 398: 10 text
    // bytes, 24 and 32 raw bytes, 4 + 3 × 24 integer bytes, and 8 + 24 Currency values of 8 bytes
    // each.
    io(rec.MarketCode, 3);
    io(rec.LevelDigit, 1);
    io(rec.DirectionMark, 1);
    io(rec.TurnStateMark, 1);
    io(rec.YearKey, 4);
    io(rec.FurtherValuesA);
    io(rec.RowNumber);
    io(rec.FirstRecord);
    io(rec.LastRecord);
    io(rec.Rules);
    io(rec.FurtherValuesB);
    io(rec.RecordCount);
    io(rec.RisingCount);
    io(rec.FallingCount);
    io(rec.CountRate);
    io(rec.AbsoluteTotal);
    io(rec.RisingTotal);
    io(rec.FallingTotal);
    io(rec.AmountRate);
    io(rec.RisingByClass);
    io(rec.FallingByClass);
}

void ReadSummaryRecord(std::string_view bytes, KagiSummaryRec& rec) {
    platform::RecordReader in(bytes);
    FieldReader reader{in};
    EachStoredField(rec, reader);
}

std::int32_t NumericValue(const std::string& text) {
    const std::optional<double> value = platform::ParseDouble(text);
    // Text that does not parse gives 0.
    return value ? platform::ToLong(*value) : 0;
}

// A whole number of the list as a Long. Only a broken site's prices give
// totals beyond a Long; they are kept at its end.
std::int32_t WholeValue(std::int64_t units) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(units, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void DeriveSummaryFields(KagiSummaryRec& rec) {
    rec.DirectionValue = NumericValue(rec.DirectionMark);
    rec.TurnStateValue = NumericValue(rec.TurnStateMark);
    rec.YearValue = NumericValue(rec.YearKey);
    rec.RisingTotalValue = WholeValue(rec.RisingTotal.RoundedUnits(0));
    // FallingTotal is stored negated, so this value is positive: -1234 gives 1234.
    rec.FallingTotalValue = WholeValue(-rec.FallingTotal.RoundedUnits(0));
    // The rate times 10000 is its count of ten-thousandths.
    rec.AmountRateValue = WholeValue(rec.AmountRate.raw());
}

bool Selected(const KagiSummaryRec& rec, const std::string& selection, std::int32_t familyMask) {
    // A mask of 0 takes every row of the level; otherwise the row's family word must share a bit
    // with the mask.
    return common::TextEquals(rec.LevelDigit, selection) &&
           (familyMask == 0 || (rec.Rules[kRuleBitsFamilies] & familyMask) > 0);
}

std::string CountText(long n, const char* format) { return platform::FormatNumber(static_cast<double>(n), format); }

}  // namespace

bool ReadSummaryRecordAt(const std::string& nameText, const std::string& country, common::EnvRec& env, long number,
                         KagiSummaryRec& rec) {
    const std::string path = CountryDataFilePath(env, kJudgeSummaryFileNumber, 0, 0, country, nameText,
                                                 common::CFFIL03M(kJudgeSummaryFileNumber));
    if (!platform::FileExists(path) || number < 1) return false;
    std::ifstream file(path, std::ios::binary);
    std::string bytes(kKagiSummaryRecSize, '\0');
    // Record 3 starts at byte 2 × 398 = 796.
    file.seekg(static_cast<std::streamoff>(number - 1) * static_cast<std::streamoff>(kKagiSummaryRecSize));
    // A record past the file's end, or one cut short, gives false and leaves rec as it was.
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    ReadSummaryRecord(bytes, rec);
    return true;
}

bool CFKRS11M(common::MSGRec& msg, const std::string& country, const std::string& selection, std::int32_t familyMask,
              long fileNumber, long procIdx, long taskSeq, const std::string& nameText, common::EnvRec& env,
              long& count, std::vector<KagiSummaryRec>& recs) {
    common::FunctionIdGuard guard("CFKRS11M");
    const std::string path =
        CountryDataFilePath(env, fileNumber, procIdx, taskSeq, country, nameText, common::CFFIL03M(fileNumber));
    // A missing file leaves count and recs untouched.
    if (!platform::FileExists(path)) return false;

    const std::string bytes = common::ReadFileBytes(path);
    const long stride = common::AtLeastOne(msg.ProgressStride);
    // count is both input and output: the first count entries are kept, and each selected record
    // is appended and counted, so the caller's start value decides what stays.
    recs.resize(static_cast<std::size_t>(count));
    long read = 0;
    // A trailing piece shorter than a record is not read.
    for (std::size_t at = 0; at + kKagiSummaryRecSize <= bytes.size(); at += kKagiSummaryRecSize) {
        ++read;
        // Progress follows records read, whether selected or not.
        if (read % stride == 0) {
            msg.LabelText2 = std::string(kCrLf) + kCrLf + "鉤足法則集計結果の読込中　" +
                             CountText(read, "###,###,##0") + "件" + kCrLf + "対象データ　" +
                             CountText(count, "###,###,##0") + "件";
            common::ShowProgress(msg);
        }
        KagiSummaryRec rec;
        ReadSummaryRecord(std::string_view(bytes).substr(at, kKagiSummaryRecSize), rec);
        if (!Selected(rec, selection, familyMask)) continue;
        ++count;
        DeriveSummaryFields(rec);
        recs.push_back(std::move(rec));
    }
    // With nothing kept and nothing selected, a single default row is returned while count stays
    // 0.
    if (recs.empty()) recs.resize(1);
    return true;
}

void CFKRS52M(common::MSGRec& msg, common::EnvRec& env, long fileNumber, const std::string& country,
              const std::string& nameText, long mode, const std::string& extension,
              std::span<const KagiSummaryRec> recs) {
    common::FunctionIdGuard guard("CFKRS52M");
    // With no rows the file is left as it is.
    if (recs.empty()) return;
    const std::string path = CountryDataFilePath(env, fileNumber, 0, 0, country, nameText, extension);
    if (msg.StageCount < 1) {
        msg.StageCount = 1;
        msg.StagesDone = 0;
    }
    const long n = static_cast<long>(recs.size());
    const long stride = common::LineProgressStep(n);
    msg.lngDenominator = n;
    platform::RecordWriter out;
    FieldWriter writer{out};
    // All rows are encoded into one buffer first, so the file is written once after the loop.
    for (long i = 1; i <= n; ++i) {
        EachStoredField(recs[static_cast<std::size_t>(i - 1)], writer);
        if (i % stride == 0) {
            msg.lngNumerator = i;
            msg.LabelText2 = std::string(kCrLf) + "鉤足法則集計結果の出力中　" + CountText(i, "###,##0") + " / " +
                             CountText(n, "###,##0");
            common::ShowProgress(msg);
        }
    }
    ReplaceOrAppend(path, mode, out.data());
    // The last progress shows the full count with the label cleared.
    msg.lngNumerator = n;
    msg.LabelText2.clear();
    common::ShowProgress(msg);
}

}  // namespace analysis
