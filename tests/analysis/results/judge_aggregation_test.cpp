/*
 * Drives the judge-result pipeline end to end in a program folder set up for each test. Part files
 * are written for process kProcess, then CFKGRMRM gathers them into a Temp file, the parts are
 * deleted, CFKGRSTM sorts and renumbers the records into the result file, and AKSUM21M tallies
 * that file into the summary file, which CFKRS11M reads back one level at a time. RunAll fixes
 * that order, and each test calls StartRun before it writes any part. Other tests check the
 * summary-range cut-off date and show that handing records on in memory or reading parts ahead
 * changes no output byte. They also cover the 30000-record block boundary and totals past the
 * currency range.
 */
#include "analysis/results/judge_aggregation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "analysis/results/judge_record_io.h"
#include "analysis/results/judge_result_file.h"
#include "analysis/results/summary_file.h"
#include "common/files/data_file.h"
#include "common/settings/settings.h"
#include "common/tasks/run_env.h"
#include "common/tasks/task_files.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"
#include "tests/analysis/results/judge_test_records.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

using analysis::KagiJudgeRec;
using platform::Currency;
using platform::Date;
using testsupport::JudgeRecord;
using testsupport::Money;

// Process index under which every part file in these tests is written; a part's path pairs it with
// the part's sequence number.
constexpr long kProcess = 3;

// Each row traces SummaryCutOff from today and the EnvSumRng text. "0" gives 1900-01-01, so
// nothing is cut, and "1", "3" and "4" step back 3, 10 and 15 years, with blanks around the digit
// ignored. Any other text ("9", "x", "-1" or empty) falls back to 5 years. From 29 February the
// step lands on 28 February, because 2021 and 2009 have no 29th.
TEST(JudgeSummaryCutOff, RangeTable) {
    const struct {
        Date today;
        const char* range;
        Date cutOff;
    } cases[] = {
        {{2024, 6, 15}, "0", {1900, 1, 1}},    {{2024, 6, 15}, "1", {2021, 6, 15}},
        {{2024, 6, 15}, " 3 ", {2014, 6, 15}}, {{2024, 6, 15}, "4", {2009, 6, 15}},
        {{2024, 6, 15}, "9", {2019, 6, 15}},   {{2024, 6, 15}, "x", {2019, 6, 15}},
        {{2024, 6, 15}, "-1", {2019, 6, 15}},  {{2024, 6, 15}, "", {2019, 6, 15}},
        {{2024, 2, 29}, "1", {2021, 2, 28}},   {{2024, 2, 29}, "4", {2009, 2, 28}},
        {{2024, 2, 29}, "0", {1900, 1, 1}},
    };
    // The range text goes into the failure message to name the row.
    for (const auto& c : cases) EXPECT_EQ(analysis::SummaryCutOff(c.today, c.range), c.cutOff) << c.range;
}

// Every path helper reads env_, so the constructor sets up the environment and its work paths
// before any path is built.
class JudgeAggregationTest : public ::testing::Test {
protected:
    JudgeAggregationTest() {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
    }
    // Starts a run of the given number of parts for kProcess: the task control record is
    // initialised and passed to CFTSC50M. Tests call this again in each loop pass to start afresh.
    void StartRun(long parts) {
        common::TSCRec control;
        common::InitTaskControlRec(kProcess, parts, env_, control);
        common::CFTSC50M(kProcess, "", env_, control);
    }
    // With procIdx and seq left at 0 this names the gathered result file. A process and part
    // number name a part file, and a name text such as "Temp" or "Temp01" names a work file beside
    // it.
    std::string Path(long fileNumber, long procIdx = 0, long seq = 0, const std::string& nameText = "") {
        return analysis::CountryDataFilePath(env_, fileNumber, procIdx, seq, "JPN", nameText, ".dat");
    }
    // Adds the records to part file seq of kProcess.
    void WritePart(long seq, const std::vector<KagiJudgeRec>& recs) {
        analysis::AppendJudgeRecords(Path(40001, kProcess, seq), recs);
    }
    // Gather, drop the parts, sort, then tally; the parts are deleted only after the gathering has
    // read them.
    void RunAll() {
        analysis::CFKGRMRM(40001, kProcess, ".dat", "JPN", env_, msg_);
        analysis::DeletePartResults(40001, kProcess, env_);
        analysis::CFKGRSTM(msg_, env_, "JPN");
        analysis::AKSUM21M(env_, msg_, "JPN");
    }
    // The record count is the file size divided by the record size, so trailing bytes short of a
    // whole record are left out.
    std::vector<KagiJudgeRec> Results() {
        const std::string bytes = testsupport::ReadBytes(Path(40001));
        std::vector<KagiJudgeRec> recs(bytes.size() / analysis::kKagiJudgeRecSize);
        platform::RecordReader in(bytes);
        for (KagiJudgeRec& rec : recs) analysis::ReadJudgeRecord(in, rec);
        return recs;
    }
    // Corporate codes are stored blank-padded to a fixed width, so they are trimmed before they
    // are compared.
    static std::string Corp(const KagiJudgeRec& rec) { return platform::TrimBlanks(rec.Key.CorpCode); }

    testsupport::ProgramFolder folder_{true};
    testsupport::FakeUi ui_;
    common::EnvRec env_;
    common::MSGRec msg_;
};

// Five records over two parts, all kept because EnvSumRng "0" cuts nothing. a1, a2 and b1 share
// the year 2020, so their dates do not separate them, and they keep gather order: part 1's two
// come before part 2's one.
TEST_F(JudgeAggregationTest, GatherSortKeepsTiesInGatherOrderAndCleansUp) {
    common::WriteSetting(common::SettingKeyPath("Kesen", "EnvSumRng"), "0");
    StartRun(2);
    // Equal sort texts: a1, a2 (part 1) and b1 (part 2); x sorts before them
    // (down direction "2" sorts after "1", higher family bits first).
    WritePart(1, {JudgeRecord("a1", {2020, 1, 1}, "2"), JudgeRecord("a2", {2020, 5, 1}, "2"),
                  JudgeRecord("y", {2020, 1, 1}, "1", "1", 0x400)});
    WritePart(2, {JudgeRecord("b1", {2020, 9, 9}, "2"), JudgeRecord("x", {2020, 1, 1}, "1", "1", 0x800)});
    analysis::CFKGRMRM(40001, kProcess, ".dat", "JPN", env_, msg_);
    // The parts stay until the gathering is committed.
    EXPECT_TRUE(std::filesystem::exists(Path(40001, kProcess, 1)));
    analysis::DeletePartResults(40001, kProcess, env_);
    analysis::CFKGRSTM(msg_, env_, "JPN");
    analysis::AKSUM21M(env_, msg_, "JPN");

    const std::vector<KagiJudgeRec> recs = Results();
    std::vector<std::string> order;
    for (const KagiJudgeRec& rec : recs) order.push_back(Corp(rec));
    EXPECT_EQ(order, (std::vector<std::string>{"x", "y", "a1", "a2", "b1"}));
    // Sequence numbers are renumbered 1 to 5 in sorted order, not carried over from the gathering.
    for (std::size_t i = 0; i < recs.size(); ++i) EXPECT_EQ(recs[i].SequenceNumber, static_cast<int>(i) + 1);
    // The run stores the number of records it gathered, five, under the JPN counter key.
    EXPECT_EQ(common::ReadSetting(common::SettingKeyPath("Counter", "CntTrlKgrJPN")), "5");

    // Every intermediate file is gone after the run: both parts, the gathered Temp file, the
    // Temp01 work file and the file numbered 50001.
    EXPECT_FALSE(std::filesystem::exists(Path(40001, kProcess, 1)));
    EXPECT_FALSE(std::filesystem::exists(Path(40001, kProcess, 2)));
    EXPECT_FALSE(std::filesystem::exists(Path(40001, 0, 0, "Temp")));
    EXPECT_FALSE(std::filesystem::exists(Path(40001, 0, 0, "Temp01")));
    EXPECT_FALSE(std::filesystem::exists(common::BuildDataFilePath(50001, 0, 0, "", "", env_)));
}

// The gathered file holds the kept records of the parts in part order, each
// exactly as written but for its sequence number, which counts on across parts.
TEST_F(JudgeAggregationTest, GatheredRecordsAreTheStoredOnesNumberedOn) {
    common::WriteSetting(common::SettingKeyPath("Kesen", "EnvSumRng"), "0");
    StartRun(2);
    std::vector<KagiJudgeRec> part1{JudgeRecord("a", {2020, 1, 1}, "2"),
                                    JudgeRecord("b", {2021, 2, 3}, "1", "1", 0x400)};
    std::vector<KagiJudgeRec> part2{JudgeRecord("c", {2022, 9, 9}, "2")};
    // A block number of 7 on a part record must come through the gathering unchanged.
    part1[1].BlockNumber = 7;
    WritePart(1, part1);
    WritePart(2, part2);
    analysis::CFKGRMRM(40001, kProcess, ".dat", "JPN", env_, msg_);

    // The Temp file should hold part 1 then part 2, numbered 1, 2, 3 across both parts.
    std::vector<KagiJudgeRec> expected = part1;
    expected.insert(expected.end(), part2.begin(), part2.end());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i].SequenceNumber = static_cast<std::int32_t>(i) + 1;
    EXPECT_EQ(testsupport::ReadBytes(Path(40001, 0, 0, "Temp")), analysis::JudgeRecordBytes(expected));
}

// The gathering and the sort hand their records on in memory: the files must
// come out as when each step reads back what the one before it wrote, as in a
// resumed run, whatever the records hold.
TEST_F(JudgeAggregationTest, HandingOnInMemoryGivesTheFilesOfAResumedRun) {
    // Range "1" cuts at three years before today, so each "old" record, dated 1 January four years
    // back, is dropped.
    common::WriteSetting(common::SettingKeyPath("Kesen", "EnvSumRng"), "1");
    const Date today = platform::Now().date;
    const Date old{today.year - 4, 1, 1};
    // Texts that are not ASCII, and a line break that the sort-line file
    // splits (a damaged record, which stops the sort).
    KagiJudgeRec wide = JudgeRecord("wide", today, "\t");
    wide.Key.Market = "日";
    const KagiJudgeRec broken = JudgeRecord("broken", today, "\n");
    // Four sets: one where the cut drops a record and the sort moves the rest, one with non-ASCII
    // texts, one whose damaged record makes the run throw, and one where nothing is kept.
    const std::vector<KagiJudgeRec> sets[] = {
        // Sorted b, c, a: no record keeps its place, none swaps with another.
        {JudgeRecord("a", today, "2"), JudgeRecord("old", old), JudgeRecord("b", today, "1", "1", 0x400),
         JudgeRecord("c", today, "1", "2", 0x800, "-7.5")},
        {JudgeRecord("a", today), wide, JudgeRecord("b", today, "2")},
        {JudgeRecord("a", today), broken},
        {JudgeRecord("old", old)},
    };
    for (const std::vector<KagiJudgeRec>& set : sets) {
        // Names each set in failure output by its last record's code.
        SCOPED_TRACE(Corp(set.back()));
        // From the files, handed on in memory, and with the parts also read
        // ahead while others would still be judged.
        std::string outcome[3];
        // Mode 0 passes no handover, mode 1 hands records on in memory, and mode 2 also reads both
        // parts ahead before gathering; all three must give the same files or the same error.
        for (const int inMemory : {0, 1, 2}) {
            StartRun(2);
            // Splits at size / 2: four records go 2 and 2, three go 1 and 2, two go 1 and 1, and a
            // single record leaves part 1 empty.
            WritePart(1, {set.begin(), set.begin() + static_cast<long>(set.size() / 2)});
            WritePart(2, {set.begin() + static_cast<long>(set.size() / 2), set.end()});
            // A fresh read-ahead store in each pass, so nothing carries over from the previous
            // mode.
            analysis::JudgeResultsAhead ahead;
            analysis::JudgeResultsAhead* handed = inMemory > 0 ? &ahead : nullptr;
            if (inMemory == 2) {
                for (const long part : {1L, 2L}) {
                    analysis::ReadPartResultsAhead(40001, kProcess, part, ".dat", "JPN", env_, ahead);
                }
            }
            try {
                analysis::CFKGRMRM(40001, kProcess, ".dat", "JPN", env_, msg_, handed);
                analysis::DeletePartResults(40001, kProcess, env_);
                analysis::CFKGRSTM(msg_, env_, "JPN", handed);
                analysis::AKSUM21M(env_, msg_, "JPN", handed);
                // Joins the result and summary files' bytes, so both must match across modes.
                outcome[inMemory] = testsupport::ReadBytes(Path(40001)) + "|" + testsupport::ReadBytes(Path(40002));
            } catch (const platform::TrappedError& error) {
                // A run that stops, as the broken set's does, is compared by its error
                // description.
                outcome[inMemory] = error.description();
            }
        }
        EXPECT_EQ(outcome[1], outcome[0]);
        EXPECT_EQ(outcome[2], outcome[0]);
    }
}

// A part read ahead and written again afterwards, or read ahead for another
// summary range, is gathered from its file as it is now.
TEST_F(JudgeAggregationTest, APartReadAheadStandsOnlyForTheFileItWasReadFrom) {
    const Date today = platform::Now().date;
    // One record in range and one dated four years back, which only range "0" keeps.
    const std::vector<KagiJudgeRec> before{JudgeRecord("a", today), JudgeRecord("old", {today.year - 4, 1, 1})};
    // Of another length: a file written again within the clock's tick may
    // take the same inode and time.
    const std::vector<KagiJudgeRec> after{JudgeRecord("b", today), JudgeRecord("c", today), JudgeRecord("d", today)};
    // In the rewritten case the part is written again after being read ahead; otherwise the range
    // changes from "1" to "0". Either way the gathering must take the file as it now stands.
    for (const bool rewritten : {true, false}) {
        SCOPED_TRACE(rewritten ? "rewritten" : "another range");
        common::WriteSetting(common::SettingKeyPath("Kesen", "EnvSumRng"), "1");
        StartRun(1);
        // The part is removed before writing so that it holds only this pass's records.
        std::filesystem::remove(Path(40001, kProcess, 1));
        WritePart(1, before);
        analysis::JudgeResultsAhead ahead;
        analysis::ReadPartResultsAhead(40001, kProcess, 1, ".dat", "JPN", env_, ahead);
        // The read-ahead must have taken part 1, or the case would show nothing.
        ASSERT_TRUE(ahead.parts.contains(1));
        if (rewritten) {
            std::filesystem::remove(Path(40001, kProcess, 1));
            WritePart(1, after);
        } else {
            common::WriteSetting(common::SettingKeyPath("Kesen", "EnvSumRng"), "0");
        }
        analysis::CFKGRMRM(40001, kProcess, ".dat", "JPN", env_, msg_, &ahead);
        // The expected file holds every record now in the part, numbered from 1. In the
        // other-range case that includes the old record, which range "1" cuts.
        std::vector<KagiJudgeRec> expected = rewritten ? after : before;
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i].SequenceNumber = static_cast<std::int32_t>(i) + 1;
        EXPECT_EQ(testsupport::ReadBytes(Path(40001, 0, 0, "Temp")), analysis::JudgeRecordBytes(expected));
    }
}

TEST_F(JudgeAggregationTest, CutOffDropsOlderJudgements) {
    common::WriteSetting(common::SettingKeyPath("Kesen", "EnvSumRng"), "1");  // three years
    const Date today = platform::Now().date;
    StartRun(1);
    // With today 2024-06-15 the cut-off is 2021-06-15, and the old record, dated 2020-01-01, lies
    // before it.
    WritePart(1, {JudgeRecord("old", {today.year - 4, 1, 1}), JudgeRecord("new", today)});
    RunAll();
    const std::vector<KagiJudgeRec> recs = Results();
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(Corp(recs[0]), "new");
}

// Nothing within the summary range: the files of the previous run must not
// stand as this run's results.
TEST_F(JudgeAggregationTest, NothingGatheredEmptiesTheResultAndSummaryFiles) {
    common::WriteSetting(common::SettingKeyPath("Kesen", "EnvSumRng"), "1");
    StartRun(1);
    WritePart(1, {JudgeRecord("old", {platform::Now().date.year - 4, 1, 1})});
    // Fills the result and summary files with one record of filler each, as a previous run would
    // leave them.
    testsupport::WriteBytes(Path(40001), std::string(analysis::kKagiJudgeRecSize, 'r'));
    testsupport::WriteBytes(Path(40002), std::string(analysis::kKagiSummaryRecSize, 's'));
    RunAll();
    EXPECT_EQ(testsupport::ReadBytes(Path(40001)), "");
    EXPECT_EQ(testsupport::ReadBytes(Path(40002)), "");
}

TEST_F(JudgeAggregationTest, BlockBoundary) {
    common::WriteSetting(common::SettingKeyPath("Kesen", "EnvSumRng"), "0");
    // 30000 records fill exactly one block; with 30001 the last record needs a second block.
    for (const long total : {30000L, 30001L}) {
        StartRun(1);
        std::vector<KagiJudgeRec> recs;
        recs.reserve(static_cast<std::size_t>(total));
        // Gathered newest year first, so the sort reverses the order.
        for (long i = 0; i < total; ++i) {
            // The year is 2000 + (total - 1 - i) / 3000. With total 30000, i from 0 to 2999 get
            // 2009 and i from 27000 to 29999 get 2000. With 30001, only i 0 gets 2010, and i from
            // 27001 to 30000 get 2000.
            recs.push_back(JudgeRecord(std::to_string(i), {2000 + static_cast<int>((total - 1 - i) / 3000), 1, 1}));
        }
        WritePart(1, recs);
        // A leftover block of an interrupted sort must not add records.
        testsupport::WriteBytes(Path(40001, 0, 0, "Temp01"), std::string(analysis::kKagiJudgeRecSize, '\0'));
        analysis::CFKGRMRM(40001, kProcess, ".dat", "JPN", env_, msg_);
        analysis::DeletePartResults(40001, kProcess, env_);
        analysis::CFKGRSTM(msg_, env_, "JPN");

        const std::vector<KagiJudgeRec> sorted = Results();
        ASSERT_EQ(static_cast<long>(sorted.size()), total);
        // The first sorted record is the first of year 2000 in gather order, total - 3000, which
        // is 27000 or 27001.
        EXPECT_EQ(Corp(sorted.front()), std::to_string(total - 3000));
        // The last is the last of the highest year in gather order: 2999 of 2009, or 0, alone in
        // 2010.
        EXPECT_EQ(Corp(sorted.back()), total == 30000 ? "2999" : "0");
        // Block numbers start at 1; record 30000 is still in block 1, and only record 30001 opens
        // block 2.
        EXPECT_EQ(sorted.back().BlockNumber, total == 30000 ? 1 : 2);
        EXPECT_EQ(sorted[29999].BlockNumber, 1);
        for (long p = 1; p < total; ++p) {
            // Dates never decrease, and sequence numbers run from 1 through the file across the
            // block boundary.
            ASSERT_LE(sorted[static_cast<std::size_t>(p - 1)].JudgeDate, sorted[static_cast<std::size_t>(p)].JudgeDate);
            ASSERT_EQ(sorted[static_cast<std::size_t>(p - 1)].SequenceNumber, p);
        }
        EXPECT_FALSE(std::filesystem::exists(Path(40001, 0, 0, "Temp01")));
    }
}

// Sorted file (market JPN, family 0x800 unless noted):
//   1  dir 1 turn 1 2020  +25   class 3  rising
//   2  dir 1 turn 1 2020  -5    class 1  falling
//   3  dir 1 turn 2 2021  +10   class 1  rising
//   4  dir 2 turn 1 2020  -20.3 class 3  falling
// Level 1 rows: "JPN1" 1-3 (3 records: rising 2, falling 1; totals 35 / 5 of
// 40; count rate (0.6667 - 0.3333) x 100 = 33.34; amount rate
// (0.875 - 0.125) x 100 = 75), "JPN2" 4. Level 2: 1-2, 3, 4. Levels 3-5
// split no further except by year, which level 5 adds: 1-2, 3, 4.
TEST_F(JudgeAggregationTest, TallyLevels) {
    common::WriteSetting(common::SettingKeyPath("Kesen", "EnvSumRng"), "0");
    StartRun(1);
    WritePart(1, {JudgeRecord("1", {2020, 1, 1}, "1", "1", 0x800, "25"),
                  JudgeRecord("2", {2020, 2, 1}, "1", "1", 0x800, "-5"),
                  JudgeRecord("3", {2021, 1, 1}, "1", "2", 0x800, "10"),
                  JudgeRecord("4", {2020, 1, 1}, "2", "1", 0x800, "-20.3")});
    RunAll();

    long count = 0;
    std::vector<analysis::KagiSummaryRec> rows;
    std::vector<int> rowsPerLevel;
    msg_.ProgressStride = 1;
    for (const char* level : {"1", "2", "3", "4", "5"}) {
        long before = count;
        // Each call adds one level's rows to rows and to count, so the rise in count is that
        // level's row count.
        ASSERT_TRUE(analysis::CFKRS11M(msg_, "JPN", level, 0, 40002, 0, 0, "", env_, count, rows));
        rowsPerLevel.push_back(static_cast<int>(count - before));
    }
    EXPECT_EQ(rowsPerLevel, (std::vector<int>{2, 3, 3, 3, 3}));
    ASSERT_EQ(count, 14);

    const analysis::KagiSummaryRec& first = rows[0];
    EXPECT_EQ(first.RowNumber, 1);
    EXPECT_EQ(first.MarketCode, "JPN");
    EXPECT_EQ(first.DirectionMark, "1");
    EXPECT_EQ(first.FirstRecord[1], 1);
    EXPECT_EQ(first.LastRecord[1], 3);
    EXPECT_EQ(first.RecordCount, Currency(3));
    EXPECT_EQ(first.RisingCount, Currency(2));
    EXPECT_EQ(first.FallingCount, Currency(1));
    EXPECT_EQ(first.CountRate, Money("33.34"));
    EXPECT_EQ(first.AbsoluteTotal, Currency(40));
    EXPECT_EQ(first.RisingTotal, Currency(35));
    EXPECT_EQ(first.FallingTotal, Currency(-5));
    EXPECT_EQ(first.AmountRate, Currency(75));
    EXPECT_EQ(first.RisingByClass[3], Currency(1));
    EXPECT_EQ(first.RisingByClass[1], Currency(1));
    EXPECT_EQ(first.FallingByClass[1], Currency(1));

    // Row 2 holds only record 4, a fall, so its count rate is (0 - 1) x 100 = -100, and its amount
    // rate is -100 too.
    const analysis::KagiSummaryRec& down = rows[1];
    EXPECT_EQ(down.RowNumber, 2);
    EXPECT_EQ(down.FirstRecord[1], 4);
    EXPECT_EQ(down.CountRate, Currency(-100));
    EXPECT_EQ(down.AmountRate, Currency(-100));
    EXPECT_EQ(down.FallingByClass[3], Currency(1));

    // Row numbers carry on across levels, 2 + 3 + 3 + 3 + 3 = 14, and this last level-5 row covers
    // record 4 alone.
    const analysis::KagiSummaryRec& lastLevel5 = rows[13];
    EXPECT_EQ(lastLevel5.RowNumber, 14);
    EXPECT_EQ(lastLevel5.LevelDigit, "5");
    EXPECT_EQ(lastLevel5.FirstRecord[5], 4);
    EXPECT_EQ(lastLevel5.LastRecord[5], 4);
}

// Gains no amount can sum, as a broken site's prices give: the tally ends,
// its rates come from the exact sums and the totals stop at the range's end.
TEST_F(JudgeAggregationTest, TotalsBeyondTheRangeStopAtItsEnd) {
    common::WriteSetting(common::SettingKeyPath("Kesen", "EnvSumRng"), "0");
    StartRun(1);
    // Two gains of 600000000000000 sum to 1.2e15, past the largest currency value, the int64
    // maximum read as ten-thousandths.
    WritePart(1, {JudgeRecord("1", {2020, 1, 1}, "1", "1", 0x800, "600000000000000"),
                  JudgeRecord("2", {2020, 2, 1}, "1", "1", 0x800, "600000000000000"),
                  JudgeRecord("3", {2020, 3, 1}, "1", "1", 0x800, "-1")});
    RunAll();

    long count = 0;
    std::vector<analysis::KagiSummaryRec> rows;
    msg_.ProgressStride = 1;
    ASSERT_TRUE(analysis::CFKRS11M(msg_, "JPN", "1", 0, 40002, 0, 0, "", env_, count, rows));
    ASSERT_EQ(count, 1);
    // The totals clamp at that largest value instead of wrapping.
    const Currency largest = Currency::FromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(rows[0].AbsoluteTotal, largest);
    EXPECT_EQ(rows[0].RisingTotal, largest);
    EXPECT_EQ(rows[0].FallingTotal, Currency(-1));
    // Counts are exact: 2 rises and 1 fall give (0.6667 - 0.3333) x 100 = 33.34.
    EXPECT_EQ(rows[0].CountRate, Money("33.34"));
    // The exact sums, 1.2e15 rising and 1 falling out of 1.2e15 + 1, give quotients that round to
    // 1.0000 and 0.0000, so the amount rate is 100.
    EXPECT_EQ(rows[0].AmountRate, Currency(100));
    // The 32-bit value fields clamp as well: the rising total stops at the int32 maximum, while
    // the falling total shows as 1.
    EXPECT_EQ(rows[0].RisingTotalValue, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(rows[0].FallingTotalValue, 1);
}

// CFKGR52M in mode 1 writes a, b and c into the result file unsorted. A tally row ends when the
// level-1 key changes between neighbours, so directions 1, 2, 1 give three rows, the third
// starting at record 3.
TEST_F(JudgeAggregationTest, RowsFollowFileOrderSoSplitRunsGiveTwoRows) {
    analysis::CFKGR52M(
        msg_, env_, 40001, 1, "JPN", "", ".dat",
        std::vector<KagiJudgeRec>{JudgeRecord("a", {2020, 1, 1}, "1"), JudgeRecord("b", {2020, 1, 1}, "2"),
                                  JudgeRecord("c", {2020, 1, 1}, "1")});
    analysis::AKSUM21M(env_, msg_, "JPN");
    long count = 0;
    std::vector<analysis::KagiSummaryRec> rows;
    msg_.ProgressStride = 1;
    ASSERT_TRUE(analysis::CFKRS11M(msg_, "JPN", "1", 0, 40002, 0, 0, "", env_, count, rows));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(rows[2].FirstRecord[1], 3);
}

}  // namespace
