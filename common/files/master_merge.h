#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/files/tab_line_sort.h"
#include "common/logs/progress.h"
#include "common/state/env_rec.h"

namespace common {

// A merged file is first written whole under this extension. While it exists
// the sources it took in may be partly deleted already, so the next call
// finishes the job from it instead of gathering again.
inline constexpr const char* kPendingMergeExt = ".mrg";

// The column of a master line whose "1" keeps the line in a merge with
// MatchMode "1": the keep flag (Flag2) of the line's key.
inline constexpr long kKeepFlagColumn = 78;

// How transaction lines are folded into a master. The key part (KeyCount,
// KeyStart, KeyLength) is the SortKeyRec that also sorts the transactions.
struct MergeKeyRec : SortKeyRec {
    std::string MatchMode;    // "1": on equal keys a master line with "1" at kKeepFlagColumn stays
    std::string KeepMaster;   // "1": on equal keys the master line stays (MatchMode other than "1")
    std::string ReplaceMode;  // "9": the recovery leaves the master as it is and its result in base + ".tmp"
};

// What a recovery leaves for its caller to count.
struct MergeCounterRec {
    long ResultCount = 0;  // lines of the merged master
};

// Master-data recovery of base + masterExt: the lines of base + workExt and
// at most one line of base + ".rcv", sorted by the keys, merged into the
// master (CUMRG20M); the result replaces the master, or with ReplaceMode "9"
// goes to base + ".tmp". The sources go only once the result is safely
// written, and a run cut short is finished by the next call, so no line is
// lost or taken twice. More than one line in base + ".rcv" is reported and
// changes nothing; a master that is there but cannot be read (a folder, a
// link loop) raises platform::UnreadableFile before anything is written.
// `resultLines` are the merged lines, none when there was no transaction
// line.
void CFRCV21M(const std::string& base, const std::string& workExt, const std::string& masterExt, MSGRec& msg,
              const MergeKeyRec& keys, MergeCounterRec& counter, std::vector<std::string>& resultLines);

// Merges sorted transaction lines into the sorted master lines, which become
// the result. On equal keys one line goes out for the pair: the transaction
// line, unless MatchMode is "1" and the master line has "1" at kKeepFlagColumn,
// or MatchMode is not "1" and KeepMaster is "1". A side with no line, or
// with one blank line, is empty: with both empty the master stays and the
// result is false; with one empty the other is the result and it is true;
// otherwise it is true when at least one transaction line went out.
bool CUMRG20M(std::vector<std::string>& master, const std::vector<std::string>& transactions, MSGRec& msg,
              const MergeKeyRec& keys);

// Key of the current line of one side of a merge; nullopt past the last line,
// which ranks above every key.
using MergeKey = std::optional<std::string>;

// Moves `position` (1-based, 0 before the first line) to the next line and
// sets `key` to its key; past the last line the position stays at the count
// and the key becomes nullopt.
const MergeKey& NextMergeKey(MergeKey& key, std::span<const std::string> lines, long& position,
                             const LineKeyMaker& keys);

// Copies the key count and keys 1..count of a sort layout into the key part
// of the merge record; a count above 20 raises error 9 and copies nothing.
void CopyKeyLayout(const SortKeyRec& from, MergeKeyRec& to);

}  // namespace common
