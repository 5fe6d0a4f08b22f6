/*
 * Tests the routines that name, find, delete, read and write numbered data files in a run
 * environment's Temp folder. A fixture builds an EnvRec whose Temp folder is a fresh temporary
 * folder, plants files by name and lists what is left in sorted order. Each test then calls the
 * routines and checks the files left, the run log and the progress pump's count. The read and
 * write routines report progress through an MSGRec, and the tests follow its stage counters from
 * one call to the next.
 */
#include "common/files/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files/text_file_write.h"
#include "common/state/run_state.h"
#include "tests/common/files/file_routine_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// The data tree of a run environment under the temporary folder; task files
// (number 102, "/TSD", ".dat") go to Temp.
class DataFile : public testsupport::FileRoutineTest {
protected:
    // Every path the routines may consult points into the temporary tree, so no call reaches a
    // real program folder.
    DataFile() {
        env_.Path = Path("Prog");
        env_.DataPath = Path("HpData");
        env_.MainPath = env_.Path;
        env_.TaskPath = env_.Path;
        env_.folder(common::Folder::Temp) = temp_;
        fs::create_directories(temp_);
    }

    void Put(const std::vector<std::string>& names) const {
        for (const std::string& name : names) WriteBytes(temp_ + "/" + name, "x\r\n");
    }

    std::vector<std::string> Left() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp_)) names.push_back(entry.path().filename().string());
        // Sorted so that comparisons don't depend on the order in which the directory is iterated.
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::string temp_ = Path("Prog/Temp");
    common::EnvRec env_;
};

TEST_F(DataFile, PathsTakeTheDefaultExtensionWhenBlank) {
    // A blank or all-space extension takes ".dat", and a given one is trimmed. Both numbers are
    // padded to three digits, so 12 and 3 give "012003", with the addition "x" after them.
    EXPECT_EQ(common::BuildDataFilePath(102, 12, 3, "", "  ", env_), temp_ + "/TSD012003.dat");
    EXPECT_EQ(common::BuildDataFilePath(102, 12, 3, "x", " .txt ", env_), temp_ + "/TSD012003x.txt");

    std::string path = "stale";
    // A failed lookup empties the out path and records in the run state the path it looked for.
    EXPECT_FALSE(common::FindDataFile(102, 12, 3, "", "", env_, path));
    EXPECT_EQ(path, "");
    EXPECT_EQ(common::State().missingFilePath, temp_ + "/TSD012003.dat");
    Put({"TSD012003.dat"});
    EXPECT_TRUE(common::FindDataFile(102, 12, 3, "", "", env_, path));
    EXPECT_EQ(path, temp_ + "/TSD012003.dat");

    common::DeleteDataFile(102, 12, 3, "", "", env_);
    // Deleting a file that is not there, sequence 4, passes quietly.
    common::DeleteDataFile(102, 12, 4, "", "", env_);
    EXPECT_TRUE(Left().empty());
}

TEST_F(DataFile, CFFIL75MDeletesTheFilesOfAProcess) {
    Put({"TSD012001.dat", "TSD012002.dat", "TSD013001.dat", "TSD.dat", "TSC012.dat"});
    common::State().logSwitch[10] = true;
    // With log switch 10 on, the pattern TSD012* removes only process 12's numbered files and logs
    // six debug lines, one step 05 line for each removed file.
    common::CFFIL75M(102, 12, env_);
    EXPECT_EQ(Left(), (Lines{"TSC012.dat", "TSD.dat", "TSD013001.dat"}));
    EXPECT_EQ(RunLog(), (Lines{
                            "CFFIL75M,80:Debug  ,01,FullPath=" + temp_,
                            "CFFIL75M,80:Debug  ,02,wFNameW =" + temp_ + "/TSD012*",
                            "CFFIL75M,80:Debug  ,03,CFFIL75MFullPath=" + temp_,
                            "CFFIL75M,80:Debug  ,04,CFFIL75MOtFile  =TSD012001.dat",
                            "CFFIL75M,80:Debug  ,05,CFFIL75MOtFile  =" + temp_ + "/TSD012001.dat",
                            "CFFIL75M,80:Debug  ,05,CFFIL75MOtFile  =" + temp_ + "/TSD012002.dat",
                        }));

    common::State().logSwitch[10] = false;
    // Process 0 widens the pattern to every TSD file, so TSD.dat and TSD013001.dat go too. With
    // the switch off, nothing more is logged.
    common::CFFIL75M(102, 0, env_);
    EXPECT_EQ(Left(), Lines{"TSC012.dat"});
    EXPECT_EQ(RunLog().size(), 6u);
}

TEST_F(DataFile, CFFIL76MDeletesTheFilesOfOneSequenceQuietly) {
    Put({"TSD012001.dat", "TSD012001x.txt", "TSD012002.dat"});
    common::State().logSwitch[10] = true;
    // Every extension and addition of sequence 1 goes, and nothing is logged even though the
    // switch is on.
    common::CFFIL76M(102, 12, 1, env_);
    EXPECT_EQ(Left(), Lines{"TSD012002.dat"});
    EXPECT_TRUE(RunLog().empty());
}

// Halves of the hundredth round to even: 250 lines refresh every 2, 350 every 4.
TEST_F(DataFile, CFTMP10MReadsAsOneStage) {
    const struct {
        long expected;
        std::size_t lines;
        long refreshes;
    } cases[] = {{250, 250, 125}, {350, 350, 88}, {10, 5, 5}, {0, 3, 3}};
    // The refresh interval is expected/100 rounded half to even: 250 gives 2, so 125 refreshes,
    // and 350 gives 4, so 88 refreshes for 350 lines. Where the interval rounds to 0, as for 10
    // and 0, each line refreshes.
    for (const auto& c : cases) {
        common::CFFIL30M(Lines(c.lines, "line"), temp_ + "/TSD001001.dat");
        common::MSGRec msg;
        Lines lines;
        const long before = ui_.pump->count;
        EXPECT_TRUE(common::CFTMP10M(msg, 102, 1, 1, "", "", c.expected, env_, lines));
        EXPECT_EQ(lines.size(), c.lines);
        // The stage opened, the read started, its refreshes, the stage closed.
        EXPECT_EQ(ui_.pump->count - before, 3 + c.refreshes) << c.expected;
        EXPECT_EQ(msg.lngNumerator, static_cast<long>(c.lines));
        // The denominator keeps the expected count even when it differs from the number of lines
        // read.
        EXPECT_EQ(msg.lngDenominator, c.expected);
        EXPECT_EQ(msg.StageCount, 1);
        EXPECT_EQ(msg.StagesDone, 1);
    }
}

TEST_F(DataFile, CFTMP10MIsFalseWithoutLines) {
    common::MSGRec msg;
    Lines lines{"stale"};
    // A missing file clears the stale lines and touches no pump at all, while an empty file still
    // runs and counts its stage.
    EXPECT_FALSE(common::CFTMP10M(msg, 102, 1, 1, "", "", 10, env_, lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(ui_.pump->count, 0);

    WriteBytes(temp_ + "/TSD001001.dat", "");
    EXPECT_FALSE(common::CFTMP10M(msg, 102, 1, 1, "", "", 10, env_, lines));
    EXPECT_EQ(msg.StagesDone, 1);
}

TEST_F(DataFile, CFTMP30MWritesAsOneStageOfSeveral) {
    common::MSGRec msg;
    msg.StageCount = 3;
    msg.StagesDone = 1;
    EXPECT_TRUE(common::CFTMP30M(msg, 102, 1, 1, "", "", env_, Lines{"a", "b", "c"}));
    EXPECT_EQ(ReadBytes(temp_ + "/TSD001001.dat"), "a\r\nb\r\nc\r\n");
    // Stage opened, write started, one refresh per line, stage closed: 1 + 1 + 3 + 1.
    EXPECT_EQ(ui_.pump->count, 1 + 1 + 3 + 1);
    EXPECT_EQ(msg.lngNumerator, 3);
    EXPECT_EQ(msg.lngDenominator, 3);
    EXPECT_EQ(msg.StageCount, 3);
    EXPECT_EQ(msg.StagesDone, 2);

    // No line writes nothing: the file stays as it was.
    EXPECT_FALSE(common::CFTMP30M(msg, 102, 1, 1, "", "", env_, Lines{}));
    EXPECT_EQ(ReadBytes(temp_ + "/TSD001001.dat"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(msg.lngNumerator, 0);
    // Even the failing write advances StagesDone, from 2 to 3, and zeroes the numerator.
    EXPECT_EQ(msg.StagesDone, 3);
}

}  // namespace
