/*
 * Builds the summary rows of the judgement results for five levels of grouping. The judgement keys
 * come either from the caller's sorted list, which is moved out, or from the judgement result
 * file. Each level walks all records in order and opens a new row whenever the level key changes,
 * so the rows of every level share one list and consecutive row numbers. Counts go into the row
 * directly and amounts into a parallel 128-bit RowAmounts. FinishRow turns both into rates and
 * clamped totals, and the rows are then written as the summary file.
 */
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/results/judge_aggregation.h"
#include "analysis/results/judge_list.h"
#include "analysis/results/judge_result_file.h"
#include "analysis/results/summary_file.h"
#include "common/files/file_registry.h"
#include "common/state/procedure_guard.h"
#include "common/text/text_compare.h"
#include "platform/numbers/number_format.h"

namespace analysis {

namespace {

constexpr long kLevelCount = 5;

std::string Format(long value, const char* format) {
    return platform::FormatNumber(static_cast<double>(value), format);
}

KagiSummaryRec NewRow(const JudgeKeys& keys, long level, long rowNumber, long recordNumber) {
    KagiSummaryRec row;
    row.MarketCode = keys.MarketCopy();
    row.LevelDigit = Format(level, "0");
    row.DirectionMark = keys.DirectionCopy();
    row.TurnStateMark = keys.TurnStateCopy();
    row.YearKey = keys.YearKey();
    row.Rules = keys.rules;
    row.RowNumber = static_cast<std::int32_t>(rowNumber);
    // Only the slot of the row's own level is set; FirstRecord and LastRecord hold 1-based
    // positions in records.
    row.FirstRecord[static_cast<std::size_t>(level)] = static_cast<std::int32_t>(recordNumber);
    return row;
}

// A row's amounts summed exactly. One stock of a broken site can swing
// between the ends of the price range, and the sums of its judgements would
// leave the amount range and stop the tally at every resume.
struct RowAmounts {
    __int128 absolute = 0;
    __int128 rising = 0;
    __int128 falling = 0;
};

void AddRecord(KagiSummaryRec& row, RowAmounts& amounts, const JudgeKeys& keys, long level, long recordNumber) {
    const platform::Currency one(1LL);
    const auto resultClass = static_cast<std::size_t>(keys.resultClass);
    const std::int64_t magnitude = keys.magnitude.raw();
    // Overwritten for each added record, so it ends at the row's last one.
    row.LastRecord[static_cast<std::size_t>(level)] = static_cast<std::int32_t>(recordNumber);
    row.RecordCount += one;
    amounts.absolute += magnitude;
    if (!keys.rising) {
        row.FallingCount += one;
        // resultClass indexes the 12-entry class arrays, so it must lie in 0 to 11.
        row.FallingByClass[resultClass] += one;
        amounts.falling += magnitude;
    } else {
        row.RisingCount += one;
        row.RisingByClass[resultClass] += one;
        amounts.rising += magnitude;
    }
}

// (rising / whole - falling / whole) x 100, each quotient a Currency value;
// a rate or total no amount holds is kept at the range's nearer end.
platform::Currency Rate(__int128 rising, __int128 falling, __int128 whole) {
    using platform::Currency;
    // Scaling by kScale first makes each ratio a Currency value: rising 3, falling 1 and whole 4
    // give 0.75 and 0.25, their raw difference is 0.5, and times 100 the result is 50.
    const __int128 difference = static_cast<__int128>(Currency::ClampedRatio(rising * Currency::kScale, whole).raw()) -
                                Currency::ClampedRatio(falling * Currency::kScale, whole).raw();
    return Currency::ClampedRatio(difference * 100, 1);
}

void FinishRow(KagiSummaryRec& row, const RowAmounts& amounts) {
    using platform::Currency;
    const Currency zero;
    if (row.RecordCount > zero) {
        // The counts' raw values share one scale, so their ratios equal those of the counts.
        row.CountRate = Rate(row.RisingCount.raw(), row.FallingCount.raw(), row.RecordCount.raw());
    }
    row.AbsoluteTotal = Currency::ClampedRatio(amounts.absolute, 1);
    row.RisingTotal = Currency::ClampedRatio(amounts.rising, 1);
    // A finished row shows its falling total negated.
    row.FallingTotal = Currency::ClampedRatio(amounts.absolute > 0 ? -amounts.falling : amounts.falling, 1);
    if (amounts.absolute > 0) row.AmountRate = Rate(amounts.rising, amounts.falling, amounts.absolute);
}

}  // namespace

void AKSUM21M(common::EnvRec& env, common::MSGRec& msg, const std::string& country, JudgeResultsAhead* ahead) {
    common::FunctionIdGuard guard("AKSUM21M");
    msg.StageCount = kAggregationStageCount;
    msg.StagesDone = 0;
    msg.LabelText2 = std::string("鉤足法則判定結果の取込み　") + "\r\n";
    const std::string extension = common::CFFIL03M(kJudgeResultFileNumber);
    long count = 0;
    std::vector<JudgeKeys> records;
    if (ahead != nullptr && ahead->sortedKeys) {
        // The list is taken over and the optional reset, so the caller is left holding no
        // moved-from list.
        records = std::move(*ahead->sortedKeys);
        ahead->sortedKeys.reset();
        count = static_cast<long>(records.size());
    } else if (!CFKGR13M(msg, country, 1, kJudgeResultFileNumber, 0, 0, "", extension, env, count, records)) {
        return;
    }
    // Holds records to the reported count, which the index loop below relies on.
    records.resize(static_cast<std::size_t>(count));

    std::vector<KagiSummaryRec> rows;
    std::vector<RowAmounts> amounts;
    for (long level = 1; level <= kLevelCount; ++level) {
        msg.LabelText2 = "集計中　" + std::string("\r\n") + Format(level, "0") + " / 5";
        msg.lngNumerator = level - 1;
        msg.lngDenominator = kLevelCount;
        common::ShowProgress(msg);
        // Reset per level, so each level's first record opens a new row.
        std::optional<std::string_view> previous;
        for (long i = 1; i <= count; ++i) {
            const JudgeKeys& keys = records[static_cast<std::size_t>(i - 1)];
            const std::string_view key = keys.LevelKey(level);
            // Most records share their row's key byte for byte.
            if (!previous || (key != *previous && !common::TextEquals(key, *previous))) {
                // Grouping compares only neighbours, so equal keys separated by another key give
                // two rows; one row per key needs records ordered by each level's key.
                rows.push_back(NewRow(keys, level, static_cast<long>(rows.size()) + 1, i));
                amounts.emplace_back();
                previous = key;
            }
            AddRecord(rows.back(), amounts.back(), keys, level, i);
        }
    }

    msg.LabelText2 = "鉤足法則集計結果の編集中　";
    // Finished after all levels, when every row holds all its records.
    for (std::size_t r = 0; r < rows.size(); ++r) FinishRow(rows[r], amounts[r]);
    msg.LabelText2 = "鉤足法則判定結果の出力中　";
    const std::string summaryExtension = common::CFFIL03M(kJudgeSummaryFileNumber);
    // CFKRS52M writes nothing for no rows, so the file is emptied here instead.
    if (rows.empty()) {
        // No result, no summary line: the previous run's must not stay.
        ReplaceOrAppend(CountryDataFilePath(env, kJudgeSummaryFileNumber, 0, 0, country, "", summaryExtension), 1, "");
        return;
    }
    CFKRS52M(msg, env, kJudgeSummaryFileNumber, country, "", 1, summaryExtension, rows);
}

}  // namespace analysis
