/*
 * Tests that GetDataFileDate fails and leaves the stamp at its default while data file 1 is
 * absent, and succeeds once Ctrl/CdmTrial.txt exists. Also tests that CFILUD0M throws TrappedError
 * for a missing file.
 */
#include "common/files/file_dates.h"

#include <gtest/gtest.h>

#include "common/tasks/run_env.h"
#include "platform/trapped_error.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_folder.h"

namespace {

TEST(FileDates, DataFileDate) {
    testsupport::ProgramFolder folder;
    common::EnvRec env;
    common::CCENV00M(env);
    platform::DateTime stamp{};
    EXPECT_FALSE(common::GetDataFileDate(1, 0, 0, "", " ", stamp, env));
    EXPECT_EQ(stamp, platform::DateTime{});
    testsupport::WriteBytes(folder.program() / "Ctrl" / "CdmTrial.txt", "x\r\n");
    EXPECT_TRUE(common::GetDataFileDate(1, 0, 0, "", "", stamp, env));
    EXPECT_GE(stamp.date.year, 2020);
    EXPECT_THROW(common::CFILUD0M((folder.root() / "missing.txt").string()), platform::TrappedError);
}

}  // namespace
