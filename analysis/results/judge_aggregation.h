#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/results/judge_list.h"
#include "analysis/results/judge_result_file.h"
#include "common/files/file_numbers.h"
#include "common/files/file_ops.h"
#include "common/logs/progress.h"
#include "common/state/env_rec.h"
#include "platform/numbers/date.h"

namespace analysis {

inline constexpr long kSortLineFileNumber = common::file_number::kSortLines;
inline constexpr long kSortBlockSize = 30000;
// Name part of the gathered file (and, with a two-digit number, its blocks).
inline constexpr const char* kGatheredNamePart = "Temp";
// The sort and the tally each show their passes on a bar of ten stages.
inline constexpr long kAggregationStageCount = 10;

// What each step of the aggregation leaves in memory for the next one of the
// same run, so that it need not read back the files just written: the
// gathered records, their sort lines and their keys, then the keys in sorted
// order. Each is exactly what its file gives back, or what the next step
// would make of it; a step that finds nothing here (a resumed run) reads the
// file, with the same result.
struct JudgeResultsAhead {
    // By part: the records its gathering keeps, read while later parts were
    // still being judged.
    std::map<long, PartRecordsAhead> parts;
    std::optional<std::string> gathered;
    std::optional<std::vector<std::string>> sortLines;
    std::optional<std::vector<JudgeKeys>> gatheredKeys;
    std::optional<std::vector<JudgeKeys>> sortedKeys;
};

// Gathers the judgement results of every part of `processNumber` that lie
// within the summary range into one file and the sort-line file. The parts'
// result files stay until DeletePartResults, so that a gathering cut short
// can be done again from the start. With `ahead`, what it wrote is left
// there for the sort.
void CFKGRMRM(long resultFileNumber, long processNumber, const std::string& extension, const std::string& country,
              common::EnvRec& env, common::MSGRec& msg, JudgeResultsAhead* ahead = nullptr);

// Reads ahead the records of part `taskSeq` of `processNumber` that its
// gathering will keep, into `ahead`; a part that cannot be read now is left
// to the gathering, which tells of it.
void ReadPartResultsAhead(long resultFileNumber, long processNumber, long taskSeq, const std::string& extension,
                          const std::string& country, common::EnvRec& env, JudgeResultsAhead& ahead);

// Deletes the result files of every part of `processNumber`; with
// `removals`, their names at once and the files as it removes them.
void DeletePartResults(long resultFileNumber, long processNumber, common::EnvRec& env);
void DeletePartResults(long resultFileNumber, long processNumber, common::EnvRec& env,
                       common::DeferredRemovals& removals);

// Sorts the gathered results into the judgement-result file of `country`,
// taking the gathering's records and lines from `ahead` when they are there
// and leaving the keys of the sorted records there for the tally.
void CFKGRSTM(common::MSGRec& msg, common::EnvRec& env, const std::string& country, JudgeResultsAhead* ahead = nullptr);

// Tallies the judgement-result file of `country` into its summary file,
// taking the sorted records' keys from `ahead` when they are there.
void AKSUM21M(common::EnvRec& env, common::MSGRec& msg, const std::string& country, JudgeResultsAhead* ahead = nullptr);

// The first judgement date the gathering keeps, for the summary-range
// setting `range` ("0" every date, "1" to "4" the last 3, 5, 10 or 15 years;
// anything else counts as "2"). A day that the earlier year lacks (29
// February) becomes 28 February.
platform::Date SummaryCutOff(const platform::Date& today, const std::string& range);

}  // namespace analysis
