/*
 * Folds sorted transaction lines into a master file and recovers a fold that was cut short.
 * CFRCV21M gathers the work file and the single ".rcv" line and sorts them with SortLinesByKeys.
 * It merges them with CUMRG20M and writes the result whole under kPendingMergeExt; only then does
 * it remove the sources and let the pending file take the result's place. CUMRG20M walks both
 * sides once, pulling each key through NextMergeKey and a LineKeyMaker, while MSGRec carries the
 * progress shown.
 */
#include "common/files/master_merge.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/files/file_ops.h"
#include "common/files/text_file_io.h"
#include "common/files/text_file_read.h"
#include "common/files/text_file_write.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/files/file_system.h"
#include "platform/numbers/number_format.h"
#include "platform/text/utf8_text.h"

namespace common {

namespace {

void Debug(const char* routine, const char* code, const std::string& message) {
    WriteInfoLog(LogSwitch(10), routine, log_tag::kDebug, code, message);
}

bool IsEmptySide(const std::vector<std::string>& lines) {
    return lines.empty() || (lines.size() == 1 && platform::TrimBlanks(lines.front()).empty());
}

bool KeepsMasterLine(const std::string& masterLine, const MergeKeyRec& keys) {
    // MatchMode "1" decides for each master line by its flag column and ignores KeepMaster.
    if (keys.MatchMode == "1") return platform::MidChars(masterLine, kKeepFlagColumn, 1) == "1";
    return keys.KeepMaster == "1";
}

// Past the last line ranks above every key.
int CompareKeys(const MergeKey& a, const MergeKey& b) {
    if (!a && !b) return 0;
    if (!a) return 1;
    if (!b) return -1;
    // std::string::compare orders keys byte by byte, the same order the transaction sort uses.
    return a->compare(*b);
}

void ShowMatchProgress(MSGRec& msg, long done, long total) {
    msg.lngDenominator = total;
    msg.lngNumerator = done;
    msg.LabelText2 = std::string("\r\n\r\n") + "コードマスター" + "のマッチング処理中" + "\r\n" + "処理済　" +
                     platform::FormatNumber(static_cast<double>(done) / static_cast<double>(total), "##0%");
    ShowProgress(msg);
}

// The recovery's sources: its work file when that is base + ".tmp" (or the
// result left there by ReplaceMode "9"), and the ".rcv" line.
std::vector<std::string> RecoverySources(const std::string& base, bool replace) {
    if (replace) return {base + ".tmp", base + ".rcv"};
    return {base + ".rcv"};
}

void RemoveRecoverySources(const std::string& base, bool replace) {
    for (const std::string& source : RecoverySources(base, replace)) CFFIL70M(source);
}

// After a crash the finished merge takes its place. A source written after
// it holds lines the merge has not seen: it stays, for a merge of its own.
// Returns whether such a source is left.
bool FinishPendingRecovery(const std::string& base, const std::string& resultExt, bool replace) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A source is kept only when its write time is later than the pending file's. When the pending
    // file's time cannot be read, ec is set and every source present is removed.
    const fs::file_time_type finished = fs::last_write_time(base + kPendingMergeExt, ec);
    bool newer = false;
    for (const std::string& source : RecoverySources(base, replace)) {
        if (!platform::FileExists(source)) continue;
        if (!ec && fs::last_write_time(source, ec) > finished) {
            newer = true;
        } else {
            CFFIL70M(source);
        }
    }
    CFFIL41M(base, kPendingMergeExt, resultExt);
    return newer;
}

// The sources go before the result takes its place: until then the pending
// file is there for the next call to finish from.
void CommitRecovery(const std::string& base, const std::string& resultExt, bool replace) {
    RemoveRecoverySources(base, replace);
    CFFIL41M(base, kPendingMergeExt, resultExt);
}

}  // namespace

void CFRCV21M(const std::string& base, const std::string& workExt, const std::string& masterExt, MSGRec& msg,
              const MergeKeyRec& keys, MergeCounterRec& counter, std::vector<std::string>& resultLines) {
    FunctionIdGuard guard("CFRCV21M");
    // Both are reset first, so the returns on a bad ".rcv" file or on no transaction leave
    // resultLines empty.
    resultLines.clear();
    msg.lngNumerator = 0;
    msg.LabelText2 = std::string("\r\n\r\n") + "マスターデータリカバリ処理（ファイルのリカバリ）";
    ShowProgress(msg);

    const bool replace = keys.ReplaceMode != "9";
    std::vector<std::string> master;
    bool hasMaster = ReadLinesIfPresent(base + masterExt, master);
    // ReplaceMode "9" leaves a merged result beside the master; recovery data
    // without a master always becomes the master.
    const std::string resultExt = replace || !hasMaster ? masterExt : ".tmp";

    const std::string pending = base + kPendingMergeExt;
    // A pending file means an earlier call wrote its merge but may not have removed every source
    // or put the merge in place. Its lines become the result, and when no newer source is left the
    // call ends there.
    if (platform::FileExists(pending)) {
        CFFIL20M(pending, resultLines);
        if (hasMaster) counter.ResultCount = UpperBoundOrZero(resultLines);
        if (!FinishPendingRecovery(base, resultExt, replace)) return;
        resultLines.clear();
        master.clear();
        // Newer sources remain, so the master is read again. When the finished merge was written
        // over the master, the master now holds it, and those sources are merged onto it below.
        hasMaster = ReadLinesIfPresent(base + masterExt, master);
    }

    std::vector<std::string> transactions;
    CFFIL21M(base + workExt, transactions);
    std::vector<std::string> recovery;
    if (CFFIL21M(base + ".rcv", recovery)) {
        // More than one ".rcv" line is logged and shown as an error. Nothing is written or
        // removed, and resultLines stays empty.
        if (recovery.size() > 1) {
            const std::string message =
                "リカバリ処理が不完全です（リカバリデータ件数不正）　件数=" + std::to_string(recovery.size());
            WriteErrorLog(State().errorLogOn, "CFRCV21M", log_tag::kErrApl, "00", message);
            ShowAppErrorMessage(message, 16);
            return;
        }
        transactions.push_back(std::move(recovery.front()));
    }
    // With nothing to apply, the sources are removed and the master is left as it is.
    if (transactions.empty()) {
        Debug("CFRCV21M", "02",
              std::string("CFFIL21M：") + "リカバリデータが０件なので、リカバリ処理を中止(" + base + ")");
        RemoveRecoverySources(base, replace);
        return;
    }

    // CUMRG20M needs both sides in key order. The sort keeps equal keys in input order, so the
    // ".rcv" line follows any work-file line that has the same key.
    SortLinesByKeys(transactions, keys);
    if (hasMaster) {
        CUMRG20M(master, transactions, msg, keys);
        if (msg.DisplayOn) {
            msg.lngNumerator = 1;
            msg.LabelText2 = std::string("\r\n\r\n") + "データの出力中";
            ShowProgress(msg);
        }
        counter.ResultCount = UpperBoundOrZero(master);
        resultLines = std::move(master);
    } else {
        resultLines = std::move(transactions);
    }
    // The merge reaches the pending file whole before any source is removed. A crash after this
    // point is finished by the next call from that file; a crash before it redoes the gathering.
    CFFIL30M(resultLines, pending);
    CommitRecovery(base, resultExt, replace);
    if (!hasMaster) {
        Debug("CFRCV21M", "03",
              std::string("CFFIL21M：") + "マスターデータが存在しないので、リカバリデータと置換(" + base + ")");
    }
}

bool CUMRG20M(std::vector<std::string>& master, const std::vector<std::string>& transactions, MSGRec& msg,
              const MergeKeyRec& keys) {
    FunctionIdGuard guard("CUMRG20M");
    msg.lngDenominator = 1;
    msg.lngNumerator = 1;
    msg.LabelText2 = std::string("\r\n\r\n") + "企業一覧の更新準備";
    ShowProgress(msg);

    const long masterCount = UpperBoundOrZero(master);
    const long transactionCount = UpperBoundOrZero(transactions);
    const bool noTransaction = IsEmptySide(transactions);
    const bool noMaster = IsEmptySide(master);
    if (noTransaction) Debug("CUMRG20M", "01", "トランデータが０件。   " + std::to_string(transactionCount));
    if (noMaster) Debug("CUMRG20M", "02", "マスターデータが０件。   " + std::to_string(masterCount));
    if (noTransaction && noMaster) {
        Debug("CUMRG20M", "03", "トランデータ・マスターデータが共に０件。");
        return false;
    }
    if (noTransaction) {
        Debug("CUMRG20M", "04", "マスターデータのみ出力。");
        return true;
    }
    if (noMaster) {
        Debug("CUMRG20M", "05", "トランデータのみ出力。");
        master = transactions;
        return true;
    }
    Debug("CUMRG20M", "06", "後続のマッチング処理を実施。");
    Debug("CUMRG20M", "07", "マスターデータとトランデータのマッチング処理（トランデータを優先）");

    const LineKeyMaker maker(keys, "CUMRG20M");
    std::vector<std::string> work;
    // work holds the old master lines, which are moved out one by one while master is refilled as
    // the output.
    work.swap(master);
    master.reserve(work.size() + transactions.size());
    long masterPos = 0;
    long transactionPos = 0;
    MergeKey masterKey;
    MergeKey transactionKey;
    NextMergeKey(masterKey, work, masterPos, maker);
    NextMergeKey(transactionKey, transactions, transactionPos, maker);
    const long total = masterCount + transactionCount;
    msg.lngDenominator = total;
    long taken = 0;
    long nextPercent = 0;
    // Each side ends by its count, so no key can be mistaken for the end.
    while (masterKey || transactionKey) {
        // Trace with master keys A, C and transaction keys B, C: A comes from the master, B from
        // the transactions, then one line for the pair C, chosen by KeepsMasterLine, and both
        // sides advance.
        const int order = CompareKeys(masterKey, transactionKey);
        const auto takeTransaction = [&] {
            master.push_back(transactions[static_cast<std::size_t>(transactionPos - 1)]);
            ++taken;
        };
        if (order < 0) {
            master.push_back(std::move(work[static_cast<std::size_t>(masterPos - 1)]));
            NextMergeKey(masterKey, work, masterPos, maker);
        } else if (order > 0) {
            takeTransaction();
            NextMergeKey(transactionKey, transactions, transactionPos, maker);
        } else {
            std::string& masterLine = work[static_cast<std::size_t>(masterPos - 1)];
            if (KeepsMasterLine(masterLine, keys)) {
                master.push_back(std::move(masterLine));
            } else {
                takeTransaction();
            }
            NextMergeKey(masterKey, work, masterPos, maker);
            NextMergeKey(transactionKey, transactions, transactionPos, maker);
        }
        if (msg.DisplayOn) {
            const long done = masterPos + transactionPos;
            // nextPercent rises by one for each showing, so after a jump the following iterations
            // keep showing until it catches up.
            if (done * 100 / total >= nextPercent) {
                ++nextPercent;
                ShowMatchProgress(msg, done, total);
            }
        }
    }
    // Only transaction lines that went out are counted. A merge in which every equal key kept its
    // master line, and no other transaction key appeared, gives false.
    return taken > 0;
}

const MergeKey& NextMergeKey(MergeKey& key, std::span<const std::string> lines, long& position,
                             const LineKeyMaker& keys) {
    const long count = static_cast<long>(lines.size());
    // With count 3 and position 3, the key becomes nullopt and the position stays 3; calling again
    // changes nothing.
    if (position + 1 > count) {
        position = count;
        key.reset();
        return key;
    }
    ++position;
    // The key's text keeps its room from line to line.
    if (!key) key.emplace();
    key->clear();
    keys.AppendKeyOf(lines[static_cast<std::size_t>(position - 1)], *key);
    return key;
}

void CopyKeyLayout(const SortKeyRec& from, MergeKeyRec& to) {
    // CheckKeyCount runs before any copy. Entries are copied from index 1 up to KeyCount, so index
    // 0 is not copied.
    CheckKeyCount(from.KeyCount, "CopyKeyLayout");
    to.KeyCount = from.KeyCount;
    for (long j = 1; j <= from.KeyCount; ++j) {
        const auto i = static_cast<std::size_t>(j);
        to.KeyStart[i] = from.KeyStart[i];
        to.KeyLength[i] = from.KeyLength[i];
    }
}

}  // namespace common
