/*
 * Gathers the judgement-result files of every part (task) of a process run into one gathered file
 * and a sort-line file, keeping records dated from the summary-range cut-off on. Each part's
 * environment comes from the run's control record, which gives the task count, and the part's
 * detail record, which may give a task path. Parts read ahead by ReadPartResultsAhead are reused;
 * CFKGRMRM reads the rest in parallel, reserves room, and gathers the parts in order while showing
 * progress. It then writes the record count and the sort lines, and it can leave its results in
 * JudgeResultsAhead for the sort. DeletePartResults removes each part's result file.
 */
#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "analysis/results/judge_aggregation.h"
#include "analysis/results/judge_list.h"
#include "analysis/results/judge_record_io.h"
#include "analysis/results/judge_result_file.h"
#include "common/files/data_file.h"
#include "common/files/file_numbers.h"
#include "common/files/file_ops.h"
#include "common/files/file_registry.h"
#include "common/logs/logs.h"
#include "common/logs/message_box.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "common/tasks/task_files.h"
#include "platform/numbers/integer_round.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/numeric_text.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace analysis {

namespace {

constexpr long kGatherStride = 1000;
constexpr long kDefaultRange = 2;
// Indexed by the range setting: index 0 (every date) is handled apart, and 1 to 4 subtract 3, 5,
// 10 or 15 years.
constexpr std::array<int, 5> kRangeYears{0, 3, 5, 10, 15};

// The setting is trimmed, parsed and converted with ToLong. Text that does not parse, or a value
// outside 0 to 4, gives 2: "7" and "x" both mean 5 years.
long RangeIndex(const std::string& setting) {
    const std::optional<double> value = platform::ParseDouble(platform::TrimBlanks(setting));
    if (!value) return kDefaultRange;
    const long range = platform::ToLong(*value);
    return range < 0 || range > 4 ? kDefaultRange : range;
}

// Part `taskSeq` of the run, with its own task path when its detail record
// names one.
common::EnvRec PartEnvironment(long processNumber, long taskSeq, const common::EnvRec& env) {
    // The part starts as a copy of the run's environment, and its task path is replaced only when
    // the detail record is found and names a non-empty path.
    common::EnvRec part = env;
    common::TSDRec detail;
    if (common::CFTSD10M(common::file_number::kTaskDetail, "", processNumber, taskSeq, "", part, detail) &&
        !detail.TaskPath.empty()) {
        part.TaskPath = detail.TaskPath;
    }
    return part;
}

// The parts of the run.
std::vector<common::EnvRec> PartEnvironments(long processNumber, common::EnvRec& env) {
    common::TSCRec control;
    // With no control record, the failure is logged and shown and no parts are returned, so the
    // callers' loops over parts do nothing.
    if (!common::CFTSC10M(processNumber, env, control)) {
        const std::string text = "アプリケーションエラー（制御情報が存在しません）　";
        common::LogProcIdxLine(text, 16, "CFKGRMRM", processNumber, platform::TrappedError(0, text, "CFKGRMRM"));
        common::ShowResetAdviceMessage(text, 16);
        return {};
    }
    std::vector<common::EnvRec> parts;
    // Parts are numbered from 1, matching the task sequence numbers of the detail records.
    for (long j = 1; j <= control.TaskCount; ++j) parts.push_back(PartEnvironment(processNumber, j, env));
    return parts;
}

// The first judgement date the gathering keeps today, as a day serial.
double GatherCutOff() {
    // Both the date and the setting are read at each call, so calls made at different times can
    // give different cut-offs.
    return platform::ToDaySerial(
        SummaryCutOff(platform::Now().date, common::ReadSetting(common::SettingKeyPath("Kesen", "EnvSumRng"))));
}

std::string Format(long value, const char* format) {
    return platform::FormatNumber(static_cast<double>(value), format);
}

// A line of printable ASCII reads back from its file as it was written; any
// other (a damaged record's texts) is left to the file.
bool ReadsBackAsItIs(const std::string& line) {
    // Only bytes from 0x20 to 0x7E pass: a TAB, a line break or any non-ASCII byte sends the sort
    // back to the file.
    return std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Reads the parts that were not read ahead, side by side: each is a file
// read and a filter, and on their own they would wait for one another. A
// part that cannot be read so is left to the gathering, which tells of it.
void ReadRemainingParts(const std::vector<std::string>& paths, double cutOff, std::map<long, PartRecordsAhead>& parts) {
    std::vector<long> remaining;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const long j = static_cast<long>(i) + 1;
        // A part read ahead under another cut-off is read again, because its kept records may
        // differ from what this gathering keeps.
        if (!parts.contains(j) || parts.at(j).cutOff != cutOff) remaining.push_back(j);
    }
    // There is one slot per remaining part, so each reader writes only the slots it takes, and the
    // slots need no lock.
    std::vector<std::optional<PartRecordsAhead>> read(remaining.size());
    // Each fetch-and-increment hands out a distinct index, and a reader stops once it gets one
    // past the end.
    std::atomic<std::size_t> next{0};
    const auto readOn = [&] {
        for (std::size_t k; (k = next++) < remaining.size();) {
            try {
                // A TrappedError leaves the slot empty, so that part gets no read-ahead entry and
                // the gathering reads it itself.
                read[k] = ReadPartRecordsAhead(paths[static_cast<std::size_t>(remaining[k] - 1)], cutOff);
            } catch (const platform::TrappedError&) {
            }
        }
    };
    std::vector<std::thread> readers;
    // hardware_concurrency may report 0, hence at least 1. With 8 reported and 3 parts remaining,
    // 3 readers are wanted: two threads plus the calling thread.
    const std::size_t wanted =
        std::min<std::size_t>(std::max(1U, std::thread::hardware_concurrency()), remaining.size());
    try {
        while (readers.size() + 1 < wanted) readers.emplace_back(readOn);
    } catch (const std::system_error&) {
        // Fewer readers read them all the same.
    }
    // The calling thread reads as well, so a failed thread start or zero threads still gets every
    // part read.
    readOn();
    for (std::thread& reader : readers) reader.join();
    // The results are merged into the map only after every thread has joined.
    for (std::size_t k = 0; k < remaining.size(); ++k) {
        if (read[k]) parts.insert_or_assign(remaining[k], std::move(*read[k]));
    }
}

// Room for every part's kept records at once: grown part by part, the
// gathering would copy tens of megabytes again and again, each time into
// memory the process has never touched, which a fresh process pays for.
void ReserveForParts(const std::map<long, PartRecordsAhead>& parts, GatheredResults& gathered) {
    std::size_t bytes = 0;
    std::size_t records = 0;
    for (const auto& [sequence, part] : parts) {
        bytes += part.records.size();
        records += part.keys.size();
    }
    // The sort lines are reserved per record like the keys, since the gathering makes one of each
    // per kept record.
    gathered.records.reserve(bytes);
    gathered.keys.reserve(records);
    gathered.lines.reserve(records);
}

}  // namespace

platform::Date SummaryCutOff(const platform::Date& today, const std::string& range) {
    const long index = RangeIndex(range);
    // Setting 0 keeps every date, from 1 January 1900.
    if (index == 0) return {1900, 1, 1};
    platform::Date cutOff{today.year - kRangeYears[static_cast<std::size_t>(index)], today.month, today.day};
    if (!platform::IsValidDate(cutOff.year, cutOff.month, cutOff.day)) cutOff.day = 28;
    return cutOff;
}

void CFKGRMRM(long resultFileNumber, long processNumber, const std::string& extension, const std::string& country,
              common::EnvRec& env, common::MSGRec& msg, JudgeResultsAhead* ahead) {
    common::FunctionIdGuard guard("CFKGRMRM");
    std::vector<common::EnvRec> parts = PartEnvironments(processNumber, env);
    msg.ProgressStride = kGatherStride;
    common::CFFIL70M(CountryDataFilePath(env, resultFileNumber, 0, 0, country, kGatheredNamePart, extension));

    const double cutOff = GatherCutOff();
    const long partCount = static_cast<long>(parts.size());
    JudgeResultsAhead own;
    // Without a caller's `ahead`, a local one is used, and nothing is handed on after gathering.
    if (ahead == nullptr) ahead = &own;
    std::vector<std::string> paths;
    for (long j = 1; j <= partCount; ++j) {
        paths.push_back(PartResultFilePath(country, resultFileNumber, processNumber, j, extension,
                                           parts[static_cast<std::size_t>(j - 1)]));
    }
    ReadRemainingParts(paths, cutOff, ahead->parts);
    GatheredResults gathered;
    ReserveForParts(ahead->parts, gathered);
    for (long j = 1; j <= partCount; ++j) {
        msg.LabelText2 =
            "罫線鉤足判定結果の集約中　" + std::string("\r\n") + Format(j, "#0") + " / " + Format(partCount, "#0");
        // The numerator is the count of parts already done, so the bar reaches full only after the
        // loop.
        msg.lngNumerator = j - 1;
        msg.lngDenominator = partCount;
        common::ShowProgress(msg);
        const PartRecordsAhead* partAhead = ahead->parts.contains(j) ? &ahead->parts.at(j) : nullptr;
        GatherPartRecords(msg, country, resultFileNumber, processNumber, j, extension,
                          parts[static_cast<std::size_t>(j - 1)], env, cutOff, partAhead, gathered);
    }

    msg.lngNumerator = msg.lngDenominator;
    common::ShowProgress(msg);
    // The kept record count is saved under Counter as CntTrlKgr followed by the country.
    common::WriteSetting(common::SettingKeyPath("Counter", "CntTrlKgr" + country), Format(gathered.count, "0"));
    // An older sort-line file would otherwise stand for an empty gathering.
    common::DeleteDataFile(kSortLineFileNumber, 0, 0, "", "", env);
    common::CFTMP30M(msg, kSortLineFileNumber, 0, 0, "", "", env, gathered.lines);
    // The per-part reads are dropped in both cases, since their records now live in `gathered`.
    ahead->parts.clear();
    if (ahead == &own) return;
    ahead->gathered = std::move(gathered.records);
    ahead->gatheredKeys = std::move(gathered.keys);
    // The lines are reset first, so lines from an earlier call are not left standing when these
    // cannot be kept.
    ahead->sortLines.reset();
    if (std::all_of(gathered.lines.begin(), gathered.lines.end(), ReadsBackAsItIs)) {
        ahead->sortLines = std::move(gathered.lines);
    }
}

void ReadPartResultsAhead(long resultFileNumber, long processNumber, long taskSeq, const std::string& extension,
                          const std::string& country, common::EnvRec& env, JudgeResultsAhead& ahead) {
    try {
        common::EnvRec part = PartEnvironment(processNumber, taskSeq, env);
        std::optional<PartRecordsAhead> read = ReadPartRecordsAhead(
            PartResultFilePath(country, resultFileNumber, processNumber, taskSeq, extension, part), GatherCutOff());
        if (read) {
            ahead.parts.insert_or_assign(taskSeq, std::move(*read));
            return;
        }
    } catch (const platform::TrappedError&) {
    }
    // A part that fails or yields nothing loses any earlier entry, so the gathering reads the file
    // itself rather than use stale records.
    ahead.parts.erase(taskSeq);
}

void DeletePartResults(long resultFileNumber, long processNumber, common::EnvRec& env) {
    // This overload runs its own removals and finishes them before returning.
    common::DeferredRemovals removals;
    DeletePartResults(resultFileNumber, processNumber, env, removals);
    removals.Finish();
}

void DeletePartResults(long resultFileNumber, long processNumber, common::EnvRec& env,
                       common::DeferredRemovals& removals) {
    std::vector<common::EnvRec> parts = PartEnvironments(processNumber, env);
    for (std::size_t j = 0; j < parts.size(); ++j) {
        // Each part's file is found through that part's own environment, with part numbers
        // starting at 1.
        common::CFFIL76M(resultFileNumber, processNumber, static_cast<long>(j) + 1, parts[j], removals);
    }
}

}  // namespace analysis
