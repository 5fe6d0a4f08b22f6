#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/results/judge_aggregation.h"
#include "analysis/results/judge_record_io.h"
#include "analysis/results/judge_result_file.h"
#include "common/files/data_file.h"
#include "common/files/file_ops.h"
#include "common/files/file_registry.h"
#include "common/files/tab_line_sort.h"
#include "common/files/text_file_io.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "platform/files/file_system.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/ascii.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace analysis {

namespace {

constexpr std::size_t kSequenceDigits = 8;

std::string Format(long value, const char* format) {
    return platform::FormatNumber(static_cast<double>(value), format);
}

[[noreturn]] void RaiseDamaged(const std::string& what) {
    throw platform::TrappedError(platform::error_number::kTypeMismatch,
                                 "鉤足判定結果のソートデータが不正です。　" + what, "CFKGRSTM");
}

// The numeric value of a line's last eight characters; eight digits, as a
// gather line ends in, are read without the general parser.
std::optional<double> SequenceOf(std::string_view line) {
    if (line.size() < kSequenceDigits) return std::nullopt;
    const std::string_view digits = line.substr(line.size() - kSequenceDigits);
    if (!platform::IsAsciiDigits(digits)) {
        return platform::ParseDouble(digits);
    }
    long value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return static_cast<double>(value);
}

// Sorted position of every sequence number (index 0 unused), from the sorted
// gather lines; each line ends in the eight digits of its sequence number.
std::vector<long> SortedPositions(const std::vector<std::string>& lines) {
    const long count = static_cast<long>(lines.size());
    std::vector<long> position(lines.size() + 1, 0);
    for (long p = 1; p <= count; ++p) {
        const std::string& line = lines[static_cast<std::size_t>(p - 1)];
        const std::optional<double> s = SequenceOf(line);
        if (!s || *s < 1 || *s > count || position[static_cast<std::size_t>(*s)] != 0) RaiseDamaged(line);
        position[static_cast<std::size_t>(*s)] = p;
    }
    return position;
}

long BlockOf(long position) { return (position - 1) / kSortBlockSize + 1; }

// The gathered file, the block files an older sort may have left, and the
// judgement-result file.
struct SortFiles {
    common::EnvRec& env;
    std::string country;
    std::string extension = common::CFFIL03M(kJudgeResultFileNumber);

    std::string Path(const std::string& namePart, const std::string& ext) const {
        return CountryDataFilePath(env, kJudgeResultFileNumber, 0, 0, country, namePart, ext);
    }
    std::string Gathered() const { return Path(kGatheredNamePart, extension); }
    std::string Block(long w) const { return Path(kGatheredNamePart + Format(w, "00"), extension); }
    std::string ResultBase() const { return Path("", ""); }
};

// Puts every gathered record at its sorted position, with its sequence and
// block numbers set, and writes them as the judgement-result file, which
// replaces the old file once complete. The records are moved as the bytes
// they are stored as, in memory: a market's results are some tens of
// megabytes at most.
void WriteSortedResults(common::MSGRec& msg, const SortFiles& files, const std::vector<long>& position,
                        std::optional<std::string>& ahead) {
    const std::string gathered = ahead ? std::move(*ahead) : common::ReadFileBytes(files.Gathered());
    ahead.reset();
    const long count = static_cast<long>(position.size()) - 1;
    if (gathered.size() != static_cast<std::size_t>(count) * kKagiJudgeRecSize) RaiseDamaged(files.Gathered());
    std::string sorted(gathered.size(), '\0');
    const long stride = common::AtLeastOne(count / 100);
    for (long r = 1; r <= count; ++r) {
        const long p = position[static_cast<std::size_t>(r)];
        char* slot = sorted.data() + static_cast<std::size_t>(p - 1) * kKagiJudgeRecSize;
        std::memcpy(slot, gathered.data() + static_cast<std::size_t>(r - 1) * kKagiJudgeRecSize, kKagiJudgeRecSize);
        StoreSortPlace(slot, static_cast<std::int32_t>(p), static_cast<std::int32_t>(BlockOf(p)));
        if (r % stride == 0) {
            msg.LabelText4 = "処理件数　" + Format(r, "###,###,##0") + "件";
            common::ShowProgress(msg);
        }
    }
    const std::string pending = files.ResultBase() + ".tmp";
    platform::AtomicReplace(pending, sorted);
    common::CFFIL41M(files.ResultBase(), ".tmp", files.extension);
}

// The gathered records' keys put in their records' sorted order, as the
// tally would read them from the judgement-result file; none when they are
// not those of the lines sorted.
std::optional<std::vector<JudgeKeys>> SortedKeys(std::optional<std::vector<JudgeKeys>>& gathered,
                                                 const std::vector<long>& position) {
    if (!gathered || gathered->size() + 1 != position.size()) return std::nullopt;
    std::vector<JudgeKeys> sorted(gathered->size());
    for (std::size_t r = 1; r < position.size(); ++r) {
        sorted[static_cast<std::size_t>(position[r] - 1)] = std::move((*gathered)[r - 1]);
    }
    return sorted;
}

// The sort lines the gathering left, counted as the read of their file
// counts them; false, as for a missing file, when there are none.
bool TakeSortLines(common::MSGRec& msg, long expected, std::vector<std::string>& ahead,
                   std::vector<std::string>& lines) {
    lines = std::move(ahead);
    if (lines.empty()) return false;
    msg.lngDenominator = expected;
    msg.lngNumerator = static_cast<long>(lines.size());
    ++msg.StagesDone;
    common::ShowStagedProgress(msg);
    return true;
}

}  // namespace

void CFKGRSTM(common::MSGRec& msg, common::EnvRec& env, const std::string& country, JudgeResultsAhead* ahead) {
    common::FunctionIdGuard guard("CFKGRSTM");
    JudgeResultsAhead none;
    JudgeResultsAhead& left = ahead != nullptr ? *ahead : none;
    left.sortedKeys.reset();
    msg.StageCount = kAggregationStageCount;
    msg.StagesDone = 0;
    msg.LabelText2 = std::string("罫線鉤足判定結果のソート準備中") + "\r\n";
    const long expected = common::ReadSettingLong(common::SettingKeyPath("Counter", "CntTrlKgr" + country));
    std::vector<std::string> lines;
    const bool read = left.sortLines ? TakeSortLines(msg, expected, *left.sortLines, lines)
                                     : common::CFTMP10M(msg, kSortLineFileNumber, 0, 0, "", "", expected, env, lines);
    left.sortLines.reset();
    if (!read) {
        left.gathered.reset();
        left.gatheredKeys.reset();
        // A gathering that found nothing leaves no results, rather than the
        // previous run's looking current.
        if (expected == 0) {
            const SortFiles files{env, country};
            ReplaceOrAppend(files.Path("", files.extension), 1, "");
            common::CFFIL70M(files.Gathered());
            left.sortedKeys.emplace();
        }
        return;
    }

    msg.LabelText2 = std::string("データのソート中") + "\r\n";
    common::SortKeyRec keys;
    keys.KeyCount = 1;
    keys.KeyStart[1] = 1;
    keys.KeyLength[1] = static_cast<long>(platform::CharCount(lines.front()));
    common::SortLinesByKeysWithProgress(msg, lines, keys);

    const long count = static_cast<long>(lines.size());
    const long blockCount = BlockOf(count);
    const SortFiles files{env, country};
    msg.LabelText2 = std::string("罫線鉤足判定結果の出力中") + "\r\n";
    const std::vector<long> position = SortedPositions(lines);
    WriteSortedResults(msg, files, position, left.gathered);
    left.sortedKeys = SortedKeys(left.gatheredKeys, position);
    left.gatheredKeys.reset();

    for (long w = 1; w <= blockCount; ++w) common::CFFIL70M(files.Block(w));
    common::DeleteDataFile(kSortLineFileNumber, 0, 0, "", "", env);
    common::CFFIL70M(files.Gathered());
    msg.LabelText3.clear();
    msg.LabelText4.clear();
    msg.lngNumerator = msg.lngDenominator;
    common::ShowProgress(msg);
}

}  // namespace analysis
