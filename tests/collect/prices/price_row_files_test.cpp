/*
 * Tests the price-series and calendar file routines against the files of a ProgramFolder built for
 * each fixture, and tests ClearProcessStamp. Rows are written with CFHPC50M and read back byte for
 * byte, rows in ".tmp" are merged over ".txt" by date with CFHPJR0M, and calendar lines are loaded
 * with CFCND10M. The ProcessStamp test checks which slots of a CdmRec one call empties.
 */
#include "collect/prices/price_row_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "collect/child/process_stamp.h"
#include "common/files/data_file.h"
#include "common/tasks/run_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

using marketdata::PriceRec;

class PriceRowFiles : public ::testing::Test {
protected:
    // folder_ is constructed before this body runs, so the environment and work paths are set up
    // with the program folder already there.
    PriceRowFiles() {
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
    }

    // Every series file here shares file number kPriceSeriesFileNumber, the two 0 parts and
    // kNamePart, so only the extension tells the ".tmp" and ".txt" files apart.
    std::string SeriesPath(const std::string& extension) {
        return common::BuildDataFilePath(marketdata::kPriceSeriesFileNumber, 0, 0, kNamePart, extension, env_);
    }

    static constexpr const char* kNamePart = "-JPN-D-1000-7203";
    testsupport::ProgramFolder folder_;
    common::EnvRec env_;
};

// The rows go out in their own order; the provisional mark is kept and the
// moving-average texts stay in memory.
TEST_F(PriceRowFiles, SeriesWrittenInRowOrder) {
    PriceRec newer;
    // "1,010" checks that the comma is dropped on write, "*" is the mark, and "1015.000" sits at
    // index 8, the first moving-average column, which the file must not get.
    newer.Text = {"2005/03/09", "1,010", "1020", "1000", "1015", "12000", "0", "*", "1015.000"};
    PriceRec older;
    // Seven texts leave the mark empty, so the expected line ends after the adjusted close with no
    // trailing tab.
    older.Text = {"2005/03/08", "990", "1000", "980", "995", "11000", "995"};
    const std::vector<PriceRec> rows = {newer, older};
    // newer comes first in rows, so the file starts with the later date 2005/03/09; nothing is
    // sorted on write.
    EXPECT_TRUE(collect::CFHPC50M(env_, marketdata::kPriceSeriesFileNumber, rows, kNamePart, ".tmp"));
    EXPECT_EQ(testsupport::ReadBytes(SeriesPath(".tmp")),
              "2005/03/09\t1010\t1020\t1000\t1015\t12000\t0\t*\r\n"
              "2005/03/08\t990\t1000\t980\t995\t11000\t995\r\n");
    // Writing with ".tmp" leaves the ".txt" file of the same name absent.
    EXPECT_FALSE(std::filesystem::exists(SeriesPath(".txt")));
}

TEST_F(PriceRowFiles, Calendar) {
    std::vector<std::string> lines = {"stale"};
    // No calendar file exists yet, so the load fails.
    EXPECT_FALSE(collect::CFCND10M("-JPN", env_, lines));
    // Unlike the series files, the calendar path has an empty extension.
    const std::string path = common::BuildDataFilePath(collect::kCalendarFileNumber, 0, 0, "-JPN", "", env_);
    testsupport::WriteBytes(path, "");
    // A file that exists but is empty still fails the load.
    EXPECT_FALSE(collect::CFCND10M("-JPN", env_, lines));
    testsupport::WriteBytes(path, "2005/03/08\r\n2005/03/09\r\n");
    EXPECT_TRUE(collect::CFCND10M("-JPN", env_, lines));
    // "stale" is gone and each line has lost its "\r\n", so the lines are replaced rather than
    // appended to.
    EXPECT_EQ(lines, (std::vector<std::string>{"2005/03/08", "2005/03/09"}));
}

// New rows win on their dates; the merged rows wait in ".tmp" beside the
// untouched master.
TEST_F(PriceRowFiles, SeriesRecovery) {
    const std::string master = "2005/03/07\t1\t1\t1\t1\t1\t1\r\n2005/03/08\t2\t2\t2\t2\t2\t2\r\n";
    testsupport::WriteBytes(SeriesPath(".txt"), master);
    testsupport::WriteBytes(SeriesPath(".tmp"), "2005/03/09\t4\t4\t4\t4\t4\t4\r\n2005/03/08\t3\t3\t3\t3\t3\t3\r\n");
    // CFHPJR0M takes the path without its extension; dropping the 4 characters of ".txt" gives
    // that base.
    const std::string base = SeriesPath(".txt").substr(0, SeriesPath(".txt").size() - 4);
    std::vector<std::string> lines;
    collect::CFHPJR0M(base, ".tmp", ".txt", lines);
    // 03/07 comes only from the master, 03/08 takes the ".tmp" close 3 over the master's 2, and
    // 03/09 comes only from ".tmp"; the result is oldest first although ".tmp" held it newest
    // first.
    const std::vector<std::string> expected = {"2005/03/07\t1\t1\t1\t1\t1\t1", "2005/03/08\t3\t3\t3\t3\t3\t3",
                                               "2005/03/09\t4\t4\t4\t4\t4\t4"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(testsupport::ReadBytes(SeriesPath(".tmp")),
              expected[0] + "\r\n" + expected[1] + "\r\n" + expected[2] + "\r\n");
    EXPECT_EQ(testsupport::ReadBytes(SeriesPath(".txt")), master);
}

TEST(ProcessStamp, ClearsOneKindOnly) {
    // clearsTerm says whether the Term slot with the same index is expected to be emptied along
    // with the ProcMark slot; kinds 1 and 3 expect that, 4 and 10 expect the term dates kept.
    const struct {
        long kind;
        bool clearsTerm;
    } cases[] = {{1, true}, {3, true}, {4, false}, {10, false}, {0, false}, {11, false}};
    for (const auto& c : cases) {
        marketdata::CdmRec rec;
        // Index 0 is never filled or checked; both loops run from slot 1 to the end of the array.
        for (std::size_t k = 1; k < rec.ProcMark.size(); ++k) rec.ProcMark[k] = {"1", "2005/03/09", "10:00:00"};
        for (std::size_t k = 1; k < rec.Term.size(); ++k) rec.Term[k] = {"1990/01/04", "2005/03/09"};
        collect::ClearProcessStamp(c.kind, rec);
        for (std::size_t k = 1; k < rec.ProcMark.size(); ++k) {
            // Only the slot whose index equals kind is expected to be empty, with all three of its
            // texts set to "".
            const bool cleared = static_cast<long>(k) == c.kind;
            EXPECT_EQ(rec.ProcMark[k].MarkFlag, cleared ? "" : "1") << c.kind << " " << k;
            EXPECT_EQ(rec.ProcMark[k].MarkDate, cleared ? "" : "2005/03/09") << c.kind << " " << k;
            EXPECT_EQ(rec.ProcMark[k].MarkTime, cleared ? "" : "10:00:00") << c.kind << " " << k;
        }
        for (std::size_t k = 1; k < rec.Term.size(); ++k) {
            const bool cleared = c.clearsTerm && static_cast<long>(k) == c.kind;
            EXPECT_EQ(rec.Term[k].FirstDate, cleared ? "" : "1990/01/04") << c.kind << " " << k;
            EXPECT_EQ(rec.Term[k].LastDate, cleared ? "" : "2005/03/09") << c.kind << " " << k;
        }
    }
}

}  // namespace
