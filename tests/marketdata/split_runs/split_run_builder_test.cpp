/*
 * Drives marketdata::CFCDM82M for process 11 against a code master written into a fresh program
 * folder, then reads back what it leaves behind: the part files through CFCDM10M, the control and
 * task records through CFTSC10M and CFTSD10M, and the run and error logs. Each test first calls
 * Start, which stores the MultiTask setting before the environment is built, then WriteMaster,
 * then Run. The cases cover a master with no usable company, an invalid process number, the order
 * of parts and the clearing of older ones, codes listed twice, and how part sizes and slots follow
 * the company count and the setting.
 */
#include "marketdata/split_runs/split_run_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/files/data_file.h"
#include "common/files/log_switch_file.h"
#include "common/files/text_file_write.h"
#include "common/settings/settings.h"
#include "common/state/run_state.h"
#include "common/tasks/run_env.h"
#include "common/tasks/task_files.h"
#include "marketdata/companies/code_master.h"
#include "platform/numbers/date.h"
#include "platform/text/cp932.h"
#include "platform/text/utf8_text.h"
#include "tests/support/fake_ui.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

namespace fs = std::filesystem;

// Process number passed to every call; the file names checked below carry it as 011 before a
// four-digit sequence, next to a file marked as another process's (012) that must survive.
constexpr long kProcess = 11;
constexpr const char* kMultiTask = "MirControl\\Common\\MultiTask";

// Builds one record keyed by market, category and code; CorpCode is fitted to 20 characters, which
// is why the duplicate test trims blanks before it compares codes.
marketdata::CdmRec Company(const std::string& market, const std::string& category, const std::string& code) {
    marketdata::CdmRec rec;
    marketdata::InitCdmRec(rec, 1);
    marketdata::InitKey(market, "", category, "", rec.Key);
    rec.Key.CorpCode = marketdata::FitField(code, 20, "CorpCode");
    return rec;
}

// JPN companies of the three kept categories, codes 0000, 0001, ...
marketdata::CdmTbl Companies(long count) {
    // The category cycles with i % 3, so code 0000 gets 2000, 0001 gets 1000, 0002 gets 0010 and
    // 0003 gets 2000 again; the zero padding keeps codes four digits long for up to 9999
    // companies.
    static const char* categories[] = {"2000", "1000", "0010"};
    marketdata::CdmTbl tbl;
    for (long i = 0; i < count; ++i) {
        const std::string digits = std::to_string(i);
        tbl.push_back(Company("JPN", categories[i % 3], std::string(4 - digits.size(), '0') + digits));
    }
    return tbl;
}

// folder_ and ui_ are declared before env_, so the program folder and the fake UI exist for the
// whole test; ui_.presenter collects the message boxes a run shows.
class SplitRunBuilder : public ::testing::Test {
protected:
    // The task count of the environment comes from the setting at start-up.
    void Start(const std::string& multiTask) {
        // The setting has to be written before CCENV00M, which takes env_.taskCount from it;
        // writing it again later changes what a run reads but not this task count, and the third
        // parameter case relies on that.
        common::WriteSetting(kMultiTask, multiTask);
        common::CCENV00M(env_);
        common::SetTaskWorkPaths(0, 0, env_);
        common::LoadLogSwitches(env_);
    }

    // The master as an older run left it: unsorted, Flag1 "0", an old date.
    void WriteMaster(marketdata::CdmTbl tbl) {
        std::vector<std::string> lines;
        for (marketdata::CdmRec& rec : tbl) {
            std::string line;
            marketdata::CdmRecToLine(rec, line);
            auto fields = marketdata::SplitTabs(line);
            std::string patched;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i > 0) patched += '\t';
                // Field 12 becomes 0 and field 14 an old date, so the parts test can see that a
                // run sets Flag1 to 1 and UpdateDate to today in the parts it writes.
                patched += i == 12 ? "0" : i == 14 ? "2001/01/01" : std::string(fields[i]);
            }
            lines.push_back(patched);
        }
        // Reversing the lines leaves the master out of key order, so parts in key order show that
        // the run sorts rather than copies.
        std::reverse(lines.begin(), lines.end());
        // This names the master file that the tests later read as CdmTrial.txt in the Ctrl folder.
        common::CFFIL30M(lines, common::BuildDataFilePath(1, 0, 0, "", "", env_));
    }

    marketdata::CdmTbl Part(long sequence) {
        marketdata::CdmTbl part;
        // Reads part number sequence of process 11 into a fresh table.
        marketdata::CFCDM10M(1, kProcess, sequence, "", "", "", "", env_, common::SortKeyRec{}, part);
        return part;
    }

    // The run log is stored as CP932 and converted here, so the UTF-8 literals searched for,
    // including the Japanese titles, can match.
    std::string RunLog() const { return platform::FromCp932(testsupport::ReadBytes(common::State().runLogPath)).text; }

    bool Logged(const std::string& text) const { return RunLog().find(text) != std::string::npos; }

    // Runs the split for market JPN; the Japanese title shows up in the Start and End log lines
    // checked below.
    bool Run() { return marketdata::CFCDM82M(kProcess, 0, "企業情報の取得", "JPN", env_, msg_, ""); }

    testsupport::ProgramFolder folder_;
    testsupport::FakeUi ui_;
    common::EnvRec env_;
    common::MSGRec msg_;
};

TEST_F(SplitRunBuilder, NoCompanyPreparesNothing) {
    Start("2");
    const fs::path ctrl = env_.folder(common::Folder::Ctrl);
    const fs::path temp = env_.folder(common::Folder::Temp);
    // Files of an older run for sequence 1, which a run that finds no company must leave alone;
    // they are checked after both runs.
    testsupport::WriteBytes(ctrl / "CdmTrial0110001.txt", "old part");
    testsupport::WriteBytes(temp / "TSDRUN0110001.dat", "old report");

    EXPECT_FALSE(Run());  // no code master
    // Neither record counts: one is of another market, and category 0060 is not one of the three
    // that Companies uses, which the parts test shows is dropped.
    WriteMaster({Company("USA", "2000", "AAPL"), Company("JPN", "0060", "3050")});
    EXPECT_FALSE(Run());  // no company of the market

    EXPECT_EQ(testsupport::ReadBytes(ctrl / "CdmTrial0110001.txt"), "old part");
    EXPECT_TRUE(fs::exists(temp / "TSDRUN0110001.dat"));
    // A run that found no company leaves no control file for process 11.
    EXPECT_FALSE(fs::exists(temp / "TSC011.dat"));
    EXPECT_EQ(msg_.StagesDone, 8);
    EXPECT_TRUE(Logged("CFCDM82M,01:Start  ,00,CFCDM82M Start : 企業情報の取得"));
    EXPECT_TRUE(Logged("CFCDM82M,10:Step   ,00,CFCDM82M Step00"));
    EXPECT_TRUE(Logged("CFCDM82M,10:Step   ,05,CFCDM82M Step05"));
    EXPECT_TRUE(Logged("CFCDM82M,30:End    ,00,CFCDM82M End   : 企業情報の取得"));
    // Only Step00 and Step05 are logged, so Steps 01 to 04 are skipped when there is nothing to
    // split.
    for (const char* step : {"Step01", "Step02", "Step03", "Step04"}) EXPECT_FALSE(Logged(step)) << step;
}

TEST_F(SplitRunBuilder, ProcessNumberZeroEndsWithoutTouchingTheMaster) {
    Start("2");
    WriteMaster(Companies(3));
    const fs::path master = fs::path(env_.folder(common::Folder::Ctrl)) / "CdmTrial.txt";
    const std::string bytes = testsupport::ReadBytes(master);
    // Process 0 ends the program through the fake UI, which throws ProgramEnded after showing one
    // box about the invalid process number, and the master keeps every byte.
    EXPECT_THROW(marketdata::CFCDM82M(0, 0, "企業情報の取得", "JPN", env_, msg_, ""), testsupport::ProgramEnded);
    EXPECT_EQ(testsupport::ReadBytes(master), bytes);
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_NE(ui_.presenter->boxes[0].text.find("プロセス番号が不正"), std::string::npos);
}

TEST_F(SplitRunBuilder, PartsHoldTheMarketsCompaniesInOrder) {
    Start("2");
    const fs::path ctrl = env_.folder(common::Folder::Ctrl);
    const fs::path temp = env_.folder(common::Folder::Temp);
    marketdata::CdmTbl master = Companies(30);
    master.push_back(Company("USA", "2000", "AAPL"));
    master.push_back(Company("JPN", "0060", "3050"));
    WriteMaster(master);
    const std::string masterBytes = testsupport::ReadBytes(ctrl / "CdmTrial.txt");
    // A part and an end report of sequence 9 from an older run of process 11 must be cleared,
    // while the part of process 12 must stay.
    testsupport::WriteBytes(ctrl / "CdmTrial0110009.txt", "part of an older run");
    testsupport::WriteBytes(temp / "TSDDON0110009.dat", "end report of an older run");
    testsupport::WriteBytes(ctrl / "CdmTrial0120001.txt", "another process");

    ASSERT_TRUE(Run());

    EXPECT_FALSE(fs::exists(ctrl / "CdmTrial0110009.txt"));
    EXPECT_FALSE(fs::exists(temp / "TSDDON0110009.dat"));
    EXPECT_EQ(testsupport::ReadBytes(ctrl / "CdmTrial0120001.txt"), "another process");
    // The master keeps its bytes, so its order, Flag1 and date change only in the parts.
    EXPECT_EQ(testsupport::ReadBytes(ctrl / "CdmTrial.txt"), masterBytes);
    EXPECT_EQ(env_.runMode, 2);
    EXPECT_EQ(env_.TaskPath, env_.Path);

    // ChunkCount(30, 2) = 16: parts of 16 and 14, consecutive in key order.
    std::vector<std::string> identities;
    // Expected order: the key strings of the 30 kept companies, sorted; the USA and 0060 records
    // are left out, and the two parts must walk this list without gap or repeat.
    for (const marketdata::CdmRec& rec : Companies(30)) {
        std::string identity;
        marketdata::CdmKeyString(rec.Key, identity);
        identities.push_back(identity);
    }
    std::sort(identities.begin(), identities.end());
    const std::string today = platform::DateText(platform::Now().date);
    std::size_t next = 0;
    for (long sequence : {1, 2}) {
        const marketdata::CdmTbl part = Part(sequence);
        // 16 then 14 makes 30.
        EXPECT_EQ(part.size(), sequence == 1 ? 16u : 14u);
        for (const marketdata::CdmRec& rec : part) {
            std::string identity;
            marketdata::CdmKeyString(rec.Key, identity);
            ASSERT_LT(next, identities.size());
            EXPECT_EQ(identity, identities[next++]);
            EXPECT_EQ(rec.Key.Flag1, "1");
            EXPECT_EQ(rec.Key.UpdateDate, today);
        }
    }
    // Every expected company was met exactly once.
    EXPECT_EQ(next, identities.size());
    // 30 companies with a setting of 2 make no third part.
    EXPECT_FALSE(fs::exists(ctrl / "CdmTrial0110003.txt"));
    for (const char* step : {"Step01", "Step02", "Step03", "Step04", "Step05"}) EXPECT_TRUE(Logged(step)) << step;
}

// A code that stands twice in the master goes into one part once, logged:
// run twice, it would be judged or collected twice and its results written
// twice. The same code of another category is another entry.
TEST_F(SplitRunBuilder, CodeTwiceInTheMasterIsRunOnce) {
    Start("2");
    marketdata::CdmTbl master = Companies(6);
    // Companies(6) already holds 1000-0001 and 2000-0003, so adding 1000-0001 twice gives three
    // copies, 2000-0001 is a new entry of another category, and 2000-0003 gets a second copy.
    master.push_back(Company("JPN", "1000", "0001"));
    master.push_back(Company("JPN", "1000", "0001"));
    master.push_back(Company("JPN", "2000", "0001"));
    master.push_back(Company("JPN", "2000", "0003"));
    WriteMaster(master);
    const std::string masterBytes =
        testsupport::ReadBytes(fs::path(env_.folder(common::Folder::Ctrl)) / "CdmTrial.txt");

    ASSERT_TRUE(Run());

    std::vector<std::string> codes;
    for (long sequence : {1, 2}) {
        for (const marketdata::CdmRec& rec : Part(sequence)) {
            codes.push_back(rec.Key.Category + "-" + platform::TrimBlanks(rec.Key.CorpCode));
        }
    }
    // Seven entries, one for each distinct category and code, in category then code order across
    // both parts.
    EXPECT_EQ(codes, (std::vector<std::string>{"0010-0002", "0010-0005", "1000-0001", "1000-0004", "2000-0000",
                                               "2000-0001", "2000-0003"}));
    EXPECT_EQ(testsupport::ReadBytes(fs::path(env_.folder(common::Folder::Ctrl)) / "CdmTrial.txt"), masterBytes);
    const std::string errors = platform::FromCp932(testsupport::ReadBytes(common::State().errorLogPath)).text;
    const std::string once = "コードマスターに同じコードが重複している為、最初の行だけを処理します。　JPN-1000-0001";
    const std::string twice = "コードマスターに同じコードが重複している為、最初の行だけを処理します。　JPN-2000-0003";
    EXPECT_NE(errors.find(once), std::string::npos) << errors;
    // Searching again past the first match needs a second message: the three copies of 1000-0001
    // log once for each copy dropped.
    EXPECT_NE(errors.find(once, errors.find(once) + 1), std::string::npos) << errors;
    EXPECT_NE(errors.find(twice), std::string::npos) << errors;
    // 2000-0001 shares its code with 1000-0001 but not its category, so it is no duplicate and is
    // never logged.
    EXPECT_EQ(errors.find("JPN-2000-0001"), std::string::npos) << errors;
}

// One parameter row: startupTasks is the setting before Start, parallelism the setting written
// just before Run, companies the master size, sizes and slots the expected count and TaskSlot of
// each part in sequence order, and slotCount the expected SlotCount.
struct PartCase {
    std::string startupTasks;
    std::string parallelism;
    long companies;
    std::vector<long> sizes;
    std::vector<long> slots;
    long slotCount;
};

class SplitRunParts : public SplitRunBuilder, public ::testing::WithParamInterface<PartCase> {};

TEST_P(SplitRunParts, TaskRecords) {
    const PartCase& c = GetParam();
    Start(c.startupTasks);
    // Written again after Start, so env_.taskCount keeps the start-up value while the run reads
    // the new one.
    common::WriteSetting(kMultiTask, c.parallelism);
    WriteMaster(Companies(c.companies));

    ASSERT_TRUE(Run());

    const long parts = static_cast<long>(c.sizes.size());
    common::TSCRec control;
    // The control record must count every part both as a task and as waiting, and TaskMax must
    // equal the start-up task count.
    ASSERT_TRUE(common::CFTSC10M(kProcess, env_, control));
    EXPECT_EQ(control.ProcIdx, kProcess);
    EXPECT_EQ(control.TaskCount, parts);
    EXPECT_EQ(control.WaitingCount, parts);
    EXPECT_EQ(control.SlotCount, c.slotCount);
    EXPECT_EQ(control.TaskMax, env_.taskCount);
    // Each part k needs a task record with status 0, the main and task paths of env_ and the
    // expected slot, plus a part file of the expected size.
    for (long k = 1; k <= parts; ++k) {
        common::TSDRec task;
        ASSERT_TRUE(common::CFTSD10M(102, "", kProcess, k, "", env_, task)) << k;
        EXPECT_EQ(task.ProcIdx, kProcess);
        EXPECT_EQ(task.TaskSequence, k);
        EXPECT_EQ(task.TaskSlot, c.slots[static_cast<std::size_t>(k - 1)]) << k;
        EXPECT_EQ(task.TaskStatus, "0");
        EXPECT_EQ(task.MainPath, env_.Path);
        EXPECT_EQ(task.TaskPath, env_.Path);
        EXPECT_EQ(static_cast<long>(Part(k).size()), c.sizes[static_cast<std::size_t>(k - 1)]) << k;
    }
    common::TSDRec none;
    // No task record exists beyond the last part.
    EXPECT_FALSE(common::CFTSD10M(102, "", kProcess, parts + 1, "", env_, none));
}

// A hand-edited 50 is 10 for the parts and for the slots alike: 2,500
// companies in twenty parts of 126 (the last 106), slots 1 to 10 twice.
PartCase HandEditedFifty() {
    // 19 parts of 126 and one of 106 make 2,500.
    PartCase c{"50", "50", 2500, std::vector<long>(20, 126), {}, 10};
    c.sizes.back() = 106;
    // k % 10 + 1 gives slots 1 to 10, then 1 to 10 again.
    for (long k = 0; k < 20; ++k) c.slots.push_back(k % 10 + 1);
    return c;
}

// Rows: one company makes one part in slot 1; 1,000 companies with 2 make five parts of 168 and
// one of 160, with slots alternating; 25 companies started with 3 but run with 5 make four parts
// of 6 and one of 1, with slots cycling 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitRunParts,
    ::testing::Values(PartCase{"2", "2", 1, {1}, {1}, 1},
                      PartCase{"2", "2", 1000, {168, 168, 168, 168, 168, 160}, {1, 2, 1, 2, 1, 2}, 2},
                      // Slots follow the task count of start-up, parts the setting read now.
                      PartCase{"3", "5", 25, {6, 6, 6, 6, 1}, {1, 2, 3, 1, 2}, 3}, HandEditedFifty()),
    [](const ::testing::TestParamInfo<PartCase>& info) {
        const PartCase& c = info.param;
        // Builds names such as Tasks2_Setting2_Companies1; the three values together differ from
        // row to row, as distinct test names require.
        return "Tasks" + c.startupTasks + "_Setting" + c.parallelism + "_Companies" + std::to_string(c.companies);
    });

}  // namespace
