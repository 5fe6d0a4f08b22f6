#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/results/judge_list.h"
#include "analysis/results/kagi_judge_rec.h"
#include "common/files/file_numbers.h"
#include "common/files/text_file_io.h"
#include "common/logs/progress.h"
#include "common/state/env_rec.h"
#include "platform/files/file_system.h"

namespace analysis {

inline constexpr long kJudgeResultFileNumber = common::file_number::kJudgeResult;
inline constexpr long kJudgeSummaryFileNumber = common::file_number::kJudgeSummary;
// Arrays of the readers grow by this many records.
inline constexpr std::size_t kJudgeArrayStep = 20000;

// Path of a file of the judgement results of `country`: the registry's path
// for the numbers, the name part "（" display name "）" & `nameText` for a
// known country code (`nameText` alone otherwise) and `extension`.
std::string CountryDataFilePath(common::EnvRec& env, long fileNumber, long procIdx, long taskSeq,
                                const std::string& country, const std::string& nameText, const std::string& extension);

// Appends the stored parts of `recs` to the file at `path` (created when
// missing), or to a file its writer keeps open.
void AppendJudgeRecords(const std::string& path, std::span<const KagiJudgeRec> recs);
void AppendJudgeRecords(common::AppendingFile& file, std::span<const KagiJudgeRec> recs);

// Writes `bytes` as the whole file at `path` when `mode` is 1 (the old file
// stays until the new one is complete), else appends them.
void ReplaceOrAppend(const std::string& path, long mode, std::string_view bytes);

// Reads records first..last of the judgement-result file (40001) into `recs`
// (element i - first for record i), stopping at the end of the file; record
// numbers below 1 hold no record. The derived list part is not computed.
// False, with `count` and `recs` untouched, when the file does not exist;
// False, count 0 and one empty element when no record was read.
bool ReadJudgeResultList(common::MSGRec& msg, long procIdx, long taskSeq, const std::string& country,
                         const std::string& nameText, common::EnvRec& env, long first, long last, long& count,
                         std::vector<KagiJudgeRec>& recs);

// Reads a whole judgement-result file into the keys and result figures of
// its records (JudgeKeys), all that the tally takes of them. Mode 1 starts
// afresh, any other mode appends after `count`. At least one element is left.
// False, with `count` and `keys` untouched, when the file does not exist.
bool CFKGR13M(common::MSGRec& msg, const std::string& country, long mode, long fileNumber, long procIdx, long taskSeq,
              const std::string& nameText, const std::string& extension, common::EnvRec& env, long& count,
              std::vector<JudgeKeys>& keys);

// The same for whole records: the stored part and the derived keys and marks
// (own index, level rows and copies stay unset). The progress stride is
// `msg.ProgressStride`.
bool CFKGR10M(common::MSGRec& msg, const std::string& country, long mode, long fileNumber, long procIdx, long taskSeq,
              const std::string& nameText, const std::string& extension, common::EnvRec& env, long& count,
              std::vector<KagiJudgeRec>& recs);

// What a gathering has made of the parts read so far: their kept records,
// numbered on from 1, with the gather line and the keys of each.
struct GatheredResults {
    long count = 0;
    std::string records;
    std::vector<std::string> lines;
    std::vector<JudgeKeys> keys;
};

// The records of one part's judgement-result file that a gathering with
// `cutOff` keeps, read while the other parts are still being judged: the
// kept records as they are stored (their sequence numbers not yet set) and
// their keys, with the version of the file they came from.
struct PartRecordsAhead {
    platform::FileVersion file;
    double cutOff = 0;
    std::string records;
    std::vector<JudgeKeys> keys;
};

// The path of a part's judgement-result file (found through `partEnv`).
std::string PartResultFilePath(const std::string& country, long fileNumber, long procIdx, long taskSeq,
                               const std::string& extension, common::EnvRec& partEnv);

// The kept records of the part's file at `path` for a later gathering;
// nothing when there is no file or it changed while it was read. It touches
// nothing but the file, so parts may be read side by side; a failure raises
// TrappedError as the gathering's own read would.
std::optional<PartRecordsAhead> ReadPartRecordsAhead(const std::string& path, double cutOff);

// Appends the records of one part's judgement-result file (found through
// `partEnv`) dated on or after `cutOff` (a day serial) to the run's gathered
// file and to `gathered`, numbering them on. A record is moved as the bytes
// it is stored as, with its sequence number set, and only the fields its keys
// are made of are read: reading it whole and writing it again would cost as
// much as the rest of the gathering. `ahead`, when it was read from the file
// as it still is and with the same cut-off, stands for reading it again. The
// progress stride is `msg.ProgressStride`. A part without a file gives
// nothing.
void GatherPartRecords(common::MSGRec& msg, const std::string& country, long fileNumber, long procIdx, long taskSeq,
                       const std::string& extension, common::EnvRec& partEnv, common::EnvRec& env, double cutOff,
                       const PartRecordsAhead* ahead, GatheredResults& gathered);

// Writes the stored parts of `recs` to the run's file of `fileNumber`
// (process index and part sequence 0): mode 1 replaces the file, any other
// mode appends. No records: nothing happens.
void CFKGR52M(common::MSGRec& msg, common::EnvRec& env, long fileNumber, long mode, const std::string& country,
              const std::string& nameText, const std::string& extension, std::span<const KagiJudgeRec> recs);

}  // namespace analysis
