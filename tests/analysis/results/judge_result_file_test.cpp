/*
 * Checks the stored form of a judge record and the keys the readers derive from it.
 * JudgeRecordBytes and ReadJudgeRecord convert between records and byte runs of kKagiJudgeRecSize
 * each. DeriveJudgeList builds the sort and tally keys from market, direction, turn state, rule
 * words and judgement year, and CopyStoredIntoList copies stored fields beside them. The readers
 * CFKGR10M, ReadJudgeResultList and CFKGR13M and the writer CFKGR52M are tested on their modes,
 * ranges, missing files and torn tails. Keys read straight from stored bytes must equal those of
 * the record read whole.
 */
#include "analysis/results/judge_result_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/results/judge_list.h"
#include "analysis/results/judge_record_io.h"
#include "common/settings/settings.h"
#include "common/tasks/run_env.h"
#include "platform/text/utf8_text.h"
#include "tests/analysis/results/judge_test_records.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

using analysis::KagiJudgeRec;
using platform::Currency;
using testsupport::JudgeRecord;
using testsupport::Money;

// A different value in every stored field.
KagiJudgeRec DistinctRecord() {
    // Distinct values expose a field written at another field's offset or read into the wrong
    // member.
    KagiJudgeRec r;
    marketdata::InitKey("USA", "C1", "CAT", "I020", r.Key);
    r.Key.IndCode0030 = "I030";
    r.Key.IndCode0040 = "I040";
    r.Key.IndCode0050 = "I050";
    r.Key.IndCode0060 = "I060";
    r.Key.IndCode0070 = "I070";
    r.Key.IndCode0080 = "I080";
    r.Key.IndCode0090 = "I090";
    // Corporate codes are held padded to 20 characters.
    r.Key.CorpCode = marketdata::FitField("CORP-77", 20, "CorpCode");
    r.Key.Flag1 = "A";
    r.Key.Flag2 = "B";
    r.Key.UpdateDate = "2024/05/06";
    r.Key.UpdateTime = "07:08:09";
    r.IndexValue = 11;
    r.FurtherLong = -12;
    r.LevelRows = {13, 14, 15, 16, 17};
    r.JudgeDate = 45000;
    r.Direction = "2";
    r.TurnState = "1";
    r.CombinedRules = {21, 0x900, 23, 24, 25, 26};
    r.SignalRules = {31, 32, 33, 34, 35, 36};
    r.TurnRules = {41, 42, 43, 44, 45, 46};
    r.Signal = {45001, Money("1.1"), Money("2.2"), Money("3.3"), Money("4.4"), Money("-25"), 51, Money("5.5")};
    r.Turn = {45002, Money("6.6"), Money("7.7"), Money("8.8"), Money("9.9"), Money("10.1"), 52, Money("11.11")};
    r.SequenceNumber = 61;
    r.BlockNumber = 62;
    return r;
}

class JudgeResultFileTest : public ::testing::Test {
protected:
    JudgeResultFileTest() {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
    }
    // With procIdx and seq at 0 this names the JPN result file; a process index, sequence or name
    // text names a part or work file.
    std::string ResultPath(long procIdx = 0, long seq = 0, const std::string& nameText = "") {
        return analysis::CountryDataFilePath(env_, analysis::kJudgeResultFileNumber, procIdx, seq, "JPN", nameText,
                                             ".dat");
    }
    testsupport::ProgramFolder folder_{true};
    testsupport::FakeUi ui_;
    common::EnvRec env_;
    common::MSGRec msg_;
};

TEST_F(JudgeResultFileTest, StoredPartIsByteExactAndRoundTrips) {
    const KagiJudgeRec rec = DistinctRecord();
    const std::string bytes = analysis::JudgeRecordBytes(std::vector<KagiJudgeRec>{rec});
    // One record serialises to exactly kKagiJudgeRecSize bytes.
    ASSERT_EQ(bytes.size(), analysis::kKagiJudgeRecSize);
    EXPECT_EQ(bytes.substr(0, 7), "USAC1  ");
    EXPECT_EQ(bytes.substr(119, 2), "21");
    // The result value at 233: -25 as ten-thousandths.
    std::int64_t result = 0;
    // Joins bytes 233 to 240 little-endian, byte 240 shifted in first as the most significant; -25
    // x 10000 gives -250000.
    for (int b = 7; b >= 0; --b) result = (result << 8) | static_cast<unsigned char>(bytes[233 + b]);
    EXPECT_EQ(result, -250000);
    // The block number, 62, is in byte 317.
    EXPECT_EQ(static_cast<unsigned char>(bytes[317]), 62);

    platform::RecordReader in(bytes);
    KagiJudgeRec back;
    analysis::ReadJudgeRecord(in, back);
    // Reading the bytes back and writing the record again gives identical bytes.
    EXPECT_EQ(analysis::JudgeRecordBytes(std::vector<KagiJudgeRec>{back}), bytes);
    EXPECT_EQ(back.Key.CorpCode, rec.Key.CorpCode);
    EXPECT_EQ(back.LevelRows, rec.LevelRows);
    EXPECT_EQ(back.Signal, rec.Signal);
    EXPECT_EQ(back.Turn, rec.Turn);
    EXPECT_EQ(back.TurnRules, rec.TurnRules);
    // StoredJudgeDate takes the date straight from the bytes without reading the whole record.
    EXPECT_EQ(analysis::StoredJudgeDate(bytes), rec.JudgeDate);
}

TEST_F(JudgeResultFileTest, CountryNamePartsAndOtherCodes) {
    // The JPN code has a file name of its own; another code takes the common name with the name
    // text appended.
    EXPECT_EQ(std::filesystem::path(ResultPath()).filename().string(), "鉤足判定結果（国内）.dat");
    const std::string other = analysis::CountryDataFilePath(env_, 40001, 0, 0, "ZZZ", "Temp", ".dat");
    EXPECT_EQ(std::filesystem::path(other).filename().string(), "鉤足判定結果Temp.dat");
}

TEST_F(JudgeResultFileTest, DerivedListFields) {
    KagiJudgeRec rec = DistinctRecord();
    rec.CombinedRules = {0, 0x800, 0, 1, 0xFFF, 0x1001};
    // Word 1 gives the family key 0xFFF - 0x800 = 7FF, and words 2 to 5 give FFF, FFE, 000 and FFE
    // (0x1001 keeps its low twelve bits, 001), so higher words sort first. The sort text is market
    // and direction ("USA2"), then turn state, family key, rule key and year; the gather line adds
    // "@" and the sequence padded to eight digits.
    analysis::DeriveJudgeList(rec, 7);
    analysis::CopyStoredIntoList(rec);
    const analysis::KagiJudgeList& l = rec.List;
    EXPECT_EQ(l.SignMark, "0");
    // The stored result of -25 is a fall: sign mark "0", magnitude 25, class 3, falling mark set.
    EXPECT_EQ(l.ResultMagnitude, Currency(25));
    EXPECT_EQ(l.ResultClass, 3);
    EXPECT_EQ(l.FallingMark, 1);
    EXPECT_EQ(l.RisingMark, 0);
    EXPECT_EQ(l.FamilyKey, "7FF");
    EXPECT_EQ(l.RuleKey, "FFFFFE000FFE");
    // Judgement date serial 45000 falls in 2023.
    EXPECT_EQ(l.YearKey, "2023");
    EXPECT_EQ(l.Level1Key, "USA2");
    EXPECT_EQ(l.SortText, "USA217FFFFFFFE000FFE2023");
    EXPECT_EQ(l.GatherLine, "USA217FFFFFFFE000FFE2023@00000007");
    // OwnIndex is the record's IndexValue, copied in by CopyStoredIntoList.
    EXPECT_EQ(l.OwnIndex, 11);
    EXPECT_EQ(l.RulesCopy, rec.CombinedRules);

    // A negative rule word keeps its low twelve bits; a sequence past eight digits keeps them all.
    rec.CombinedRules[analysis::kRuleBitsFamilies] = -1;
    analysis::DeriveJudgeList(rec, 123456789);
    EXPECT_EQ(l.FamilyKey, "000");
    EXPECT_EQ(l.GatherLine, "USA21000FFFFFE000FFE2023@123456789");
}

// A damaged record's judgement date that is no day of the calendar reads as
// no date: its year key keeps four characters, so every sort text of a file
// keeps one length.
TEST_F(JudgeResultFileTest, DamagedJudgementDateGivesTheYearKeyOfNoDate) {
    // Each of these values must read as no date.
    const double damaged[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 9.3e18, 2958466, -657435};
    std::vector<KagiJudgeRec> recs;
    for (const double date : damaged) {
        recs.push_back(DistinctRecord());
        recs.back().JudgeDate = date;
    }
    analysis::AppendJudgeRecords(ResultPath(0, 1), recs);
    long count = 0;
    std::vector<KagiJudgeRec> back;
    // Mode 1 reads part file 1 and derives each record's list fields.
    ASSERT_TRUE(analysis::CFKGR10M(msg_, "JPN", 1, 40001, 0, 1, "", ".dat", env_, count, back));
    ASSERT_EQ(count, static_cast<long>(std::size(damaged)));
    for (const KagiJudgeRec& rec : back) {
        SCOPED_TRACE(rec.JudgeDate);
        EXPECT_EQ(rec.List.YearKey, "0000");
        // Family 0x900 gives 6FF, rule words 23 to 26 give FE8, FE7, FE6 and FE5, and the year key
        // is 0000.
        EXPECT_EQ(rec.List.SortText, "USA216FFFE8FE7FE6FE50000");
    }
}

TEST(JudgeResultClass, Steps) {
    const struct {
        const char* magnitude;
        std::int32_t resultClass;
    } cases[] = {{"0", 0},
                 {"5", 1},
                 {"20", 2},
                 {"20.3", 3},
                 {"200", 11},
                 {"0.4", 1},
                 {"110", 11},
                 {"105", 11},
                 {"109.9999", 11},
                 {"2147483648", 11},
                 {"922337203685477.5807", 11}};
    // 0 gives class 0, 0.4 and 5 give 1, 20 gives 2 and 20.3 gives 3; 105 and every larger
    // magnitude shown give 11.
    for (const auto& c : cases) EXPECT_EQ(analysis::ResultClass(Money(c.magnitude)), c.resultClass) << c.magnitude;
}

TEST_F(JudgeResultFileTest, RangeReaderReadsInOrderAndStopsAtEnd) {
    std::vector<KagiJudgeRec> recs;
    for (int i = 1; i <= 3; ++i) recs.push_back(JudgeRecord("C" + std::to_string(i), {2024, 1, i}));
    analysis::AppendJudgeRecords(ResultPath(), recs);
    // A torn record at the end is not a record.
    testsupport::WriteBytes(ResultPath(), testsupport::ReadBytes(ResultPath()) + "xyz");

    long count = -1;
    std::vector<KagiJudgeRec> got;
    // Reads records 1 to 3 of the JPN result file, counting from 1.
    ASSERT_TRUE(analysis::ReadJudgeResultList(msg_, 0, 0, "JPN", "", env_, 1, 3, count, got));
    ASSERT_EQ(count, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i].JudgeDate, recs[i].JudgeDate);

    // An end past the last record stops there: 2 to 9 yields records 2 and 3.
    ASSERT_TRUE(analysis::ReadJudgeResultList(msg_, 0, 0, "JPN", "", env_, 2, 9, count, got));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(got[0].JudgeDate, recs[1].JudgeDate);

    // A start past the end returns false with a count of 0.
    EXPECT_FALSE(analysis::ReadJudgeResultList(msg_, 0, 0, "JPN", "", env_, 4, 6, count, got));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(got.size(), 1u);

    std::filesystem::remove(ResultPath());
    count = 5;
    // With no file it returns false and leaves the count as it was passed in.
    EXPECT_FALSE(analysis::ReadJudgeResultList(msg_, 0, 0, "JPN", "", env_, 1, 3, count, got));
    EXPECT_EQ(count, 5);
}

TEST_F(JudgeResultFileTest, GatherReaderNumbersOnAcrossFiles) {
    analysis::AppendJudgeRecords(
        ResultPath(0, 1), std::vector<KagiJudgeRec>{JudgeRecord("A", {2024, 1, 1}), JudgeRecord("B", {2024, 1, 2})});
    analysis::AppendJudgeRecords(ResultPath(0, 2), std::vector<KagiJudgeRec>{JudgeRecord("C", {2024, 1, 3})});
    long count = 0;
    std::vector<KagiJudgeRec> recs;
    // Mode 2 adds part 2 to what mode 1 read from part 1 and carries the gather numbering on, so C
    // becomes the third record.
    ASSERT_TRUE(analysis::CFKGR10M(msg_, "JPN", 1, 40001, 0, 1, "", ".dat", env_, count, recs));
    ASSERT_TRUE(analysis::CFKGR10M(msg_, "JPN", 2, 40001, 0, 2, "", ".dat", env_, count, recs));
    ASSERT_EQ(count, 3);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(platform::TrimBlanks(recs[2].Key.CorpCode), "C");
    EXPECT_EQ(recs[2].List.GatherLine.substr(recs[2].List.GatherLine.size() - 9), "@00000003");
    EXPECT_EQ(recs[2].List.OwnIndex, 0);  // not set by this reader

    // Mode 1 starts afresh; a missing file leaves everything as it was.
    ASSERT_TRUE(analysis::CFKGR10M(msg_, "JPN", 1, 40001, 0, 2, "", ".dat", env_, count, recs));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(analysis::CFKGR10M(msg_, "JPN", 1, 40001, 0, 9, "", ".dat", env_, count, recs));
    EXPECT_EQ(count, 1);
}

TEST_F(JudgeResultFileTest, WriterReplacesOrAppendsAndTallyReaderMatches) {
    msg_.ProgressStride = 1;
    std::vector<KagiJudgeRec> recs{JudgeRecord("A", {2024, 1, 1}), JudgeRecord("B", {2024, 1, 2})};
    // Mode 1 replaces the file's contents and mode 2 appends, so 2 records and 2 more make 4.
    analysis::CFKGR52M(msg_, env_, 40001, 1, "JPN", "", ".dat", recs);
    analysis::CFKGR52M(msg_, env_, 40001, 2, "JPN", "", ".dat", recs);
    EXPECT_EQ(std::filesystem::file_size(ResultPath()), 4 * analysis::kKagiJudgeRecSize);
    // Mode 1 with no records leaves the file as it was instead of emptying it.
    analysis::CFKGR52M(msg_, env_, 40001, 1, "JPN", "", ".dat", std::vector<KagiJudgeRec>{});
    EXPECT_EQ(std::filesystem::file_size(ResultPath()), 4 * analysis::kKagiJudgeRecSize);
    analysis::CFKGR52M(msg_, env_, 40001, 1, "JPN", "", ".dat", recs);
    EXPECT_EQ(std::filesystem::file_size(ResultPath()), 2 * analysis::kKagiJudgeRecSize);

    long count = 0;
    std::vector<analysis::JudgeKeys> keys;
    // CFKGR13M reads only each record's keys; the second record's sort text must match the list
    // derived for sequence 2.
    ASSERT_TRUE(analysis::CFKGR13M(msg_, "JPN", 1, 40001, 0, 0, "", ".dat", env_, count, keys));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(keys[1].MarketCopy(), "JPN");
    KagiJudgeRec expected = recs[1];
    analysis::DeriveJudgeList(expected, 2);
    EXPECT_EQ(keys[1].sortText, expected.List.SortText);
}

// The gathering and the tally take a record's keys straight from its stored
// bytes: they must be the keys of the record read whole, whatever its texts.
TEST_F(JudgeResultFileTest, KeysFromStoredBytesAreThoseOfTheWholeRecord) {
    // Each copy differs in one field: a market too long for its field, a lower-case market with an
    // empty direction, a zero percentage with rule words below zero and past twelve bits, a NaN
    // date, and the lowest currency value.
    std::vector<KagiJudgeRec> recs(6, DistinctRecord());
    recs[1].Key.Market = "日本";  // cut at a whole character, read back as one of two
    recs[2].Key.Market = "jp";
    recs[2].Direction = "";
    recs[3].Signal.SignalGainPct = Money("0");
    recs[3].CombinedRules = {-1, -1, 4095, 4096, 0, 1};
    recs[4].JudgeDate = std::nan("");
    recs[5].Signal.SignalGainPct = Money("-922337203685477.5807");
    std::string bytes = analysis::JudgeRecordBytes(recs);
    bytes[2 * analysis::kKagiJudgeRecSize] = '\0';  // a NUL in the market reads as a blank
    analysis::JudgeKeySource source;
    analysis::JudgeKeys keys;
    // Keys derived from a record's stored bytes alone are compared with those of the same record
    // read whole and listed with sequence 1.
    for (std::size_t i = 0; i < recs.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string_view stored =
            std::string_view(bytes).substr(i * analysis::kKagiJudgeRecSize, analysis::kKagiJudgeRecSize);
        analysis::ReadJudgeKeySource(stored, source);
        analysis::DeriveJudgeKeys(source, keys);
        KagiJudgeRec whole;
        platform::RecordReader in(stored);
        analysis::ReadJudgeRecord(in, whole);
        analysis::DeriveJudgeList(whole, 1);
        analysis::CopyStoredIntoList(whole);
        const analysis::KagiJudgeList& l = whole.List;
        EXPECT_EQ(keys.LevelKey(1), l.Level1Key);
        EXPECT_EQ(keys.LevelKey(2), l.Level2Key);
        EXPECT_EQ(keys.LevelKey(3), l.Level3Key);
        EXPECT_EQ(keys.LevelKey(4), l.Level4Key);
        EXPECT_EQ(keys.LevelKey(5), l.SortText);
        EXPECT_EQ(keys.MarketCopy(), l.MarketCopy);
        EXPECT_EQ(keys.DirectionCopy(), l.DirectionCopy);
        EXPECT_EQ(keys.TurnStateCopy(), l.TurnStateCopy);
        EXPECT_EQ(keys.YearKey(), l.YearKey);
        EXPECT_EQ(keys.rules, l.RulesCopy);
        EXPECT_EQ(keys.magnitude, l.ResultMagnitude);
        EXPECT_EQ(keys.resultClass, l.ResultClass);
        EXPECT_EQ(keys.rising, l.RisingMark == 1);
    }
    // After the loop the keys are those of the last record.
    EXPECT_EQ(keys.MarketCopy(), "USA");
    // Given every byte from the second record on, the key source takes that record's market: one
    // whole character and two blanks.
    analysis::ReadJudgeKeySource(std::string_view(bytes).substr(analysis::kKagiJudgeRecSize), source);
    analysis::DeriveJudgeKeys(source, keys);
    EXPECT_EQ(keys.MarketCopy(), "日  ");
}

}  // namespace
