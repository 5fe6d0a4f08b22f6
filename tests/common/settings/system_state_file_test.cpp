/*
 * Tests reading, writing and refreshing of the system state file, a byte layout of SystemStateRec
 * whose variable texts carry a two-byte count. The fixture fills an EnvRec, sets the task work
 * paths for 0, 0, and derives the file's path from kSystemStateFileNumber, in that order. A read
 * of a missing or cut file returns false, loads the defaults into the record and rewrites the file
 * with them. A torn file is also logged. A complete file reads as true and any bytes after the
 * record are ignored. A refresh creates a missing file and otherwise loads it, writing only when
 * the file differs from what would be written.
 */
#include "common/settings/system_state_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/files/data_file.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "platform/text/cp932.h"
#include "platform/trapped_error.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/program_folder.h"
#include "tests/support/trapped.h"

namespace {

using common::SystemStateRec;

// The size of the record written with the defaults; other texts change the size.
constexpr std::size_t kDefaultSize = 783;  // every variable text at its default

class SystemStateFile : public ::testing::Test {
protected:
    SystemStateFile() {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
        path_ = common::BuildDataFilePath(common::kSystemStateFileNumber, 0, 0, "", "", env_);
    }

    // Reads the whole file again on each call.
    std::string Bytes() { return testsupport::ReadBytes(path_); }
    std::string ErrorLog() {
        const std::string& log = common::State().errorLogPath;
        // Nothing may have been logged yet, so a missing log gives "".
        return std::filesystem::exists(log) ? platform::FromCp932(testsupport::ReadBytes(log)).text : "";
    }

    // A run's settings as the collection screen leaves them.
    static SystemStateRec WeeklyPeriodRun() {
        // Every field set here differs from its default, so a read that keeps stale values or
        // falls back to defaults shows up in ExpectSame. `ReservedFlags[1]` is the one false flag,
        // and `ReservedLongs3[50]` is negative.
        SystemStateRec rec;
        rec.Checks.cell(1, 5) = 1;
        rec.Checks.cell(5, 6) = 1;
        rec.Method = "2";
        rec.ReservedCodes[10] = "JPN";
        rec.OptionIndexes = {0, 2, 2, 3};
        rec.Candle = "W";
        rec.PeriodMode = "3";
        rec.FromDate = "2004/01/05";
        rec.ToDate = "2005/03/09";
        rec.BackupFlag = "1";
        rec.MultiCountText = "３";
        rec.DateFromInput = "2004/1/5";
        rec.CountryChecks[1] = 1;
        rec.ReservedFlags[1] = false;
        rec.ReservedLongs3[50] = -7;
        rec.PriceCountryFlags[3] = 1;
        rec.BackupCheck = 1;
        rec.ReservedText4 = "";
        return rec;
    }

    static void ExpectSame(const SystemStateRec& a, const SystemStateRec& b) {
        EXPECT_EQ(a.Checks.cells, b.Checks.cells);
        EXPECT_EQ(a.Method, b.Method);
        EXPECT_EQ(a.ReservedCodes, b.ReservedCodes);
        EXPECT_EQ(a.OptionIndexes, b.OptionIndexes);
        EXPECT_EQ(a.ReservedText1, b.ReservedText1);
        EXPECT_EQ(a.Candle + a.PeriodMode + a.BackupFlag, b.Candle + b.PeriodMode + b.BackupFlag);
        EXPECT_EQ(a.FromDate + "|" + a.ToDate, b.FromDate + "|" + b.ToDate);
        EXPECT_EQ(a.MultiCountText, b.MultiCountText);
        EXPECT_EQ(a.ReservedText2, b.ReservedText2);
        EXPECT_EQ(a.DateFromInput + "|" + a.DateToInput, b.DateFromInput + "|" + b.DateToInput);
        EXPECT_EQ(a.CountryChecks, b.CountryChecks);
        EXPECT_EQ(a.ReservedFlags, b.ReservedFlags);
        EXPECT_EQ(a.ReservedLong1, b.ReservedLong1);
        EXPECT_EQ(a.ReservedBlock, b.ReservedBlock);
        EXPECT_EQ(a.ReservedText3, b.ReservedText3);
        EXPECT_EQ(a.ReservedLongs1, b.ReservedLongs1);
        EXPECT_EQ(a.ReservedLongs2, b.ReservedLongs2);
        EXPECT_EQ(a.PriceCountryFlags, b.PriceCountryFlags);
        EXPECT_EQ(a.ReservedLongs3, b.ReservedLongs3);
        EXPECT_EQ(a.BackupCheck, b.BackupCheck);
        EXPECT_EQ(a.ReservedLong2, b.ReservedLong2);
        EXPECT_EQ(a.ReservedText4, b.ReservedText4);
    }

    testsupport::ProgramFolder folder_;
    common::EnvRec env_;
    std::string path_;
};

TEST_F(SystemStateFile, MissingFileIsCreatedWithTheDefaults) {
    SystemStateRec rec = WeeklyPeriodRun();
    // Even when the read fails, the record is overwritten with the defaults rather than kept. The
    // defaults include a " " candle, three true flags and "41" across two texts.
    EXPECT_FALSE(common::ReadSystemStateFile(env_, rec));
    ExpectSame(rec, SystemStateRec{});
    EXPECT_EQ(rec.Candle, " ");
    EXPECT_EQ(rec.ReservedFlags, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(rec.ReservedText3 + rec.ReservedText4, "41");
    EXPECT_EQ(Bytes().size(), kDefaultSize);

    SystemStateRec again = WeeklyPeriodRun();
    // The first read wrote the file, so the second read succeeds.
    EXPECT_TRUE(common::ReadSystemStateFile(env_, again));
    ExpectSame(again, SystemStateRec{});
}

// What the settings screen writes, a child reads back exactly.
TEST_F(SystemStateFile, RoundTrip) {
    const SystemStateRec written = WeeklyPeriodRun();
    common::WriteSystemStateFile(env_, written);
    SystemStateRec read;
    EXPECT_TRUE(common::ReadSystemStateFile(env_, read));
    ExpectSame(read, written);
}

// The documented layout, which other tools write and later versions read:
// the run's candle and period at 298, the From date's byte count and text
// after them, and the three flags after the texts (one of them false).
TEST_F(SystemStateFile, ByteLayout) {
    common::WriteSystemStateFile(env_, WeeklyPeriodRun());
    const std::string bytes = Bytes();
    // Cells are 4-byte little-endian values at index second * 6 + first, so cell (1, 5) is at (5 *
    // 6 + 1) * 4 = 124.
    EXPECT_EQ(bytes.substr(5 * 6 * 4 + 4, 4), std::string("\x01\x00\x00\x00", 4));  // cell (1, 5)
    EXPECT_EQ(bytes.substr(216, 1), "2");
    EXPECT_EQ(bytes.substr(247, 3), "JPN");
    EXPECT_EQ(bytes.substr(298, 2), "W3");
    // A 2-byte little-endian count (0x0a, which is 10) comes before the 10 bytes of the From date,
    // at 300 to 311.
    EXPECT_EQ(bytes.substr(300, 12), std::string("\x0a\x00", 2) + "2004/01/05");
    // The three flags take two bytes each: true as 0xffff and false as 0x0000.
    EXPECT_EQ(bytes.substr(389, 6), std::string("\xff\xff\x00\x00\xff\xff", 6));
    // With ReservedText4 empty, the file ends in two zero bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\x00\x00", 2));
}

// A file cut anywhere, inside a text or between fields, holds no record:
// defaults, logged, and the file made whole again.
TEST_F(SystemStateFile, TornFileReadsAsTheDefaults) {
    common::WriteSystemStateFile(env_, WeeklyPeriodRun());
    const std::string whole = Bytes();
    // The cuts are an empty file, one byte into the From date's count, the middle of the record,
    // and one byte short of the end.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{301}, std::size_t{500}, whole.size() - 1}) {
        testsupport::WriteBytes(path_, whole.substr(0, cut));
        SystemStateRec rec = WeeklyPeriodRun();
        EXPECT_FALSE(common::ReadSystemStateFile(env_, rec)) << cut;
        ExpectSame(rec, SystemStateRec{});
        EXPECT_EQ(Bytes().size(), kDefaultSize) << cut;
    }
    // Checked once, after all cuts.
    EXPECT_NE(ErrorLog().find("システム状態ファイルが不完全なため"), std::string::npos);
}

TEST_F(SystemStateFile, BytesAfterTheRecordAreIgnored) {
    common::WriteSystemStateFile(env_, WeeklyPeriodRun());
    // Extra bytes are ignored, and the record still reads back as written.
    testsupport::WriteBytes(path_, Bytes() + "later fields");
    SystemStateRec rec;
    EXPECT_TRUE(common::ReadSystemStateFile(env_, rec));
    ExpectSame(rec, WeeklyPeriodRun());
}

TEST_F(SystemStateFile, RefreshCreatesOrKeepsTheFile) {
    SystemStateRec rec = WeeklyPeriodRun();
    // With no file, the refresh writes the defaults and loads them into the record.
    common::RefreshSystemStateFile(env_, rec);
    ExpectSame(rec, SystemStateRec{});
    EXPECT_EQ(Bytes().size(), kDefaultSize);

    common::WriteSystemStateFile(env_, WeeklyPeriodRun());
    const std::string before = Bytes();
    common::RefreshSystemStateFile(env_, rec);
    ExpectSame(rec, WeeklyPeriodRun());
    EXPECT_EQ(Bytes(), before);
}

// Every screen the menu brings forward refreshes the file first: on a full
// disk that must not fail while the file is current, and the judgement
// started next reports the full disk once. A file that is not what would be
// written is still written.
TEST_F(SystemStateFile, RefreshOfACurrentFileAsksForNoRoom) {
    common::WriteSystemStateFile(env_, WeeklyPeriodRun());
    const std::string current = Bytes();
    SystemStateRec rec;
    {
        // Inside this scope no write can grow a file; a result of 0 means the refresh raised
        // nothing, because the file was already current.
        const testsupport::FileSizeLimit full(0);
        EXPECT_EQ(testsupport::ErrorNumberOf([&] { common::RefreshSystemStateFile(env_, rec); }), 0);
    }
    ExpectSame(rec, WeeklyPeriodRun());
    EXPECT_EQ(Bytes(), current);

    // The trailing bytes make the file differ from what would be written, so the refresh must
    // write it and meets the full disk.
    testsupport::WriteBytes(path_, current + "later fields");
    {
        const testsupport::FileSizeLimit full(0);
        EXPECT_EQ(testsupport::ErrorNumberOf([&] { common::RefreshSystemStateFile(env_, rec); }),
                  platform::error_number::kDiskFull);
    }
    // With room again, the rewrite drops the trailing bytes and leaves exactly the current record.
    common::RefreshSystemStateFile(env_, rec);
    EXPECT_EQ(Bytes(), current);
}

}  // namespace
