/*
 * Tests the routines that move, delete, list and copy files, each against files written into the
 * fixture's temporary folder. Results are checked by reading the bytes back or by testing whether
 * a file exists. Each test also tries a missing source, showing which routines pass quietly and
 * which report an error number.
 */
#include "common/files/file_ops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/state/run_state.h"
#include "platform/trapped_error.h"
#include "tests/common/files/file_routine_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/trapped.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

class FileOps : public testsupport::FileRoutineTest {
protected:
    bool Exists(const std::string& name) const { return fs::exists(Path(name)); }
};

TEST_F(FileOps, CFFIL41MPutsTheNewFileInPlace) {
    WriteBytes(Path("data.tmp"), "new");
    // The .tmp file replaces any existing .txt of the same base name and is gone afterwards.
    EXPECT_TRUE(common::CFFIL41M(Path("data"), ".tmp", ".txt"));
    EXPECT_EQ(ReadBytes(Path("data.txt")), "new");
    EXPECT_FALSE(Exists("data.tmp"));

    WriteBytes(Path("data.tmp"), "newer");
    EXPECT_TRUE(common::CFFIL41M(Path("data"), ".tmp", ".txt"));
    EXPECT_EQ(ReadBytes(Path("data.txt")), "newer");
    EXPECT_FALSE(Exists("data.tmp"));

    // Without a .tmp file, the call returns false and leaves the .txt as it was.
    EXPECT_FALSE(common::CFFIL41M(Path("data"), ".tmp", ".txt"));
    EXPECT_EQ(ReadBytes(Path("data.txt")), "newer");
}

TEST_F(FileOps, CFFIL60MRenamesWithinTheSourceFolder) {
    fs::create_directories(Path("sub"));
    WriteBytes(Path("a.txt"), "a");
    WriteBytes(Path("b.txt"), "stale");
    // Only the target's file name counts: a.txt becomes b.txt in its own folder, overwriting the
    // stale file there, and nothing lands in sub.
    common::CFFIL60M(Path("a.txt"), Path("sub") + "/b.txt");
    EXPECT_EQ(ReadBytes(Path("b.txt")), "a");
    EXPECT_FALSE(Exists("a.txt"));
    EXPECT_FALSE(Exists("sub/b.txt"));

    common::CFFIL60M(Path("none.txt"), Path("c.txt"));
    EXPECT_FALSE(Exists("c.txt"));
}

TEST_F(FileOps, CFFIL70MDeletesThroughTheDelName) {
    WriteBytes(Path("x.txt"), "x");
    WriteBytes(Path("x.txt.Del"), "leftover");
    // The file and its leftover .Del copy both go.
    common::CFFIL70M(Path("x.txt"));
    EXPECT_FALSE(Exists("x.txt"));
    EXPECT_FALSE(Exists("x.txt.Del"));

    WriteBytes(Path("y.txt.Del"), "leftover");
    // With y.txt absent, the leftover y.txt.Del is still removed.
    common::CFFIL70M(Path("y.txt"));
    EXPECT_FALSE(Exists("y.txt.Del"));

    // A file that is not there raises no error number.
    EXPECT_EQ(testsupport::ErrorNumberOf([&] { common::CFFIL70M(Path("none.txt")); }), 0);
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

// The names go at once, as CFFIL70M takes them; the files themselves by
// Finish, also a leftover of an earlier removal.
TEST_F(FileOps, DeferredRemovalsGiveUpTheNamesAtOnce) {
    common::DeferredRemovals removals;
    // Twenty files of 100,000 bytes each give the removals real work to defer.
    for (int i = 0; i < 20; ++i) WriteBytes(Path("part" + std::to_string(i) + ".dat"), std::string(100000, 'r'));
    WriteBytes(Path("old.dat.Del"), "leftover");
    for (int i = 0; i < 20; ++i) {
        removals.Remove(Path("part" + std::to_string(i) + ".dat"));
        EXPECT_FALSE(Exists("part" + std::to_string(i) + ".dat"));
    }
    removals.Remove(Path("old.dat"));
    removals.Remove(Path("none.dat"));
    // Finish removes what was deferred, plus the leftover old.dat.Del. none.dat, which never
    // existed, causes no error.
    removals.Finish();
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(FileOps, ListingGoesInNameOrder) {
    for (const char* name : {"TSD012002.dat", "TSD012001.dat", "TSD013001.dat", "tsd012003.dat"}) {
        WriteBytes(Path(name), "");
    }
    fs::create_directories(Path("TSD012folder"));
    // CFFIL11M starts a listing and returns its first match, and CFFIL12M returns each next one.
    // The pattern matches regardless of case, skips the folder TSD012folder and excludes
    // TSD013001.dat.
    EXPECT_EQ(common::CFFIL11M(Path("TSD012*")), "TSD012001.dat");
    EXPECT_EQ(common::CFFIL12M(), "TSD012002.dat");
    EXPECT_EQ(common::CFFIL12M(), "tsd012003.dat");
    // Past the end, every call returns an empty name.
    EXPECT_EQ(common::CFFIL12M(), "");
    EXPECT_EQ(common::CFFIL12M(), "");

    EXPECT_EQ(common::CFFIL11M(Path("none*")), "");
    EXPECT_EQ(common::CFFIL12M(), "");
    // A pattern in a folder that does not exist returns an empty name rather than failing.
    EXPECT_EQ(common::CFFIL11M(Path("no/TSD*")), "");
}

TEST_F(FileOps, CopyFileIfAbsentNeverOverwrites) {
    WriteBytes(Path("src.txt"), "source");
    common::CopyFileIfAbsent(Path("src.txt"), Path("dst.txt"));
    EXPECT_EQ(ReadBytes(Path("dst.txt")), "source");

    WriteBytes(Path("src.txt"), "changed");
    common::CopyFileIfAbsent(Path("src.txt"), Path("dst.txt"));
    EXPECT_EQ(ReadBytes(Path("dst.txt")), "source");

    common::CopyFileIfAbsent(Path("none.txt"), Path("other.txt"));
    EXPECT_FALSE(Exists("other.txt"));

    // A missing destination folder is reported as kPathNotFound, while a missing source copies
    // nothing.
    EXPECT_EQ(testsupport::ErrorNumberOf([&] { common::CopyFileIfAbsent(Path("src.txt"), Path("no/dst.txt")); }),
              platform::error_number::kPathNotFound);
}

}  // namespace
