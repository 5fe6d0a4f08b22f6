/*
 * Tests CUMRG41M, which gathers the per-task output files of a split run into one result file. The
 * fixture writes a control record and two detail records for process 5. It then seeds the result
 * file and both task files, whose names come from CFFIL02M.
 */
#include "common/tasks/task_file_gather.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/files/file_registry.h"
#include "common/tasks/task_files.h"
#include "tests/common/files/line_files_fixture.h"
#include "tests/support/trapped.h"

namespace {

namespace fs = std::filesystem;

// The split run of process 5: two tasks writing file number 1 (CdmTrial).
class SplitGather : public testsupport::LineFilesTest {
protected:
    void SetUp() override {
        LineFilesTest::SetUp();
        common::TSCRec control;
        common::InitTaskControlRec(5, 2, env_, control);
        common::CFTSC50M(5, "", env_, control);
        for (long i = 1; i <= 2; ++i) {
            common::TSDRec detail;
            common::InitTaskDetailRec(5, i, env_, control, detail);
            common::CFTSD50M(5, i, env_, detail);
        }
        // Process 0 with task 0 names the gathered result file; process 5 with task 1 or 2 names
        // that task's part of the same file number 1.
        result_ = common::CFFIL02M({1, 0, 0, "", ".txt"}, env_);
        task1_ = common::CFFIL02M({1, 5, 1, "", ".txt"}, env_);
        task2_ = common::CFFIL02M({1, 5, 2, "", ".txt"}, env_);
        Write(result_, {"old"});
        Write(task1_, {"a1", "a2"});
        Write(task2_, {"b1"});
    }

    std::string result_;
    std::string task1_;
    std::string task2_;
};

TEST_F(SplitGather, AppendsOrStartsAfresh) {
    // With "2" the task parts are appended in task order after the existing lines, and each part
    // is deleted once gathered.
    EXPECT_TRUE(common::CUMRG41M(1, 5, "", "2", env_));
    EXPECT_EQ(Read(result_), (Lines{"old", "a1", "a2", "b1"}));
    EXPECT_FALSE(Exists(task1_));
    EXPECT_FALSE(Exists(task2_));

    Write(task1_, {"c1"});
    // With "1" the result is started afresh from the parts. Task 2's part, already deleted, is
    // simply skipped.
    EXPECT_TRUE(common::CUMRG41M(1, 5, "", "1", env_));
    EXPECT_EQ(Read(result_), (Lines{"c1"}));
    EXPECT_FALSE(Exists(task1_));
}

TEST_F(SplitGather, RerunAfterCrashGathersOnce) {
    // A folder named like task 2's part plus ".Del" blocks that part's removal. The error must
    // leave the result untouched, so that the rerun at 595 gathers every part exactly once.
    fs::create_directory(task2_ + ".Del");
    EXPECT_NE(testsupport::ErrorNumberOf([&] { common::CUMRG41M(1, 5, "", "2", env_); }), 0);
    EXPECT_EQ(Read(result_), (Lines{"old"}));

    fs::remove(task2_ + ".Del");
    EXPECT_TRUE(common::CUMRG41M(1, 5, "", "2", env_));
    EXPECT_EQ(Read(result_), (Lines{"old", "a1", "a2", "b1"}));
    EXPECT_FALSE(Exists(task1_));
    EXPECT_FALSE(Exists(task2_));
}

TEST_F(SplitGather, MissingControlRecordGathersNothing) {
    // Process 6 has no control record. The call still returns true, logs the error together with
    // ProcIdx, shows one box of style 16, and leaves the result and parts untouched.
    EXPECT_TRUE(common::CUMRG41M(1, 6, "", "2", env_));
    const std::string text = "アプリケーションエラー（制御情報が存在しません）　";
    EXPECT_NE(ErrorLog().find(",CUMRG41M,E0:ErrApl ,00," + text + "\r\n"), std::string::npos) << ErrorLog();
    EXPECT_NE(ErrorLog().find("　　ProcIdx   =6\r\n"), std::string::npos);
    ASSERT_EQ(ui_.presenter->boxes.size(), 1u);
    EXPECT_EQ(ui_.presenter->boxes[0].style, 16);
    EXPECT_EQ(Read(result_), (Lines{"old"}));
    EXPECT_TRUE(Exists(task1_));
}

}  // namespace
