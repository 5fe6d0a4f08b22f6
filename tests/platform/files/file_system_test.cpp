/*
 * Tests the platform file helpers against a temporary folder: replacing a whole file through a
 * fresh file and a rename, removing leftover replacement files of gone processes, scratch-file
 * writes, existence and modified-time queries, wildcard listing and folder creation. Failures are
 * caught as TrappedError through testsupport::CaughtError and checked by error number, description
 * or source. Most cases also list the folder to show that no temporary file is left. The disk-full
 * cases shrink the allowed file size with FileSizeLimit, and the orphan case forks children to get
 * a gone writer and an unreaped one.
 */
#include "platform/files/file_system.h"

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/file_size_limit.h"

#include "tests/support/trapped.h"

#include "platform/trapped_error.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testsupport::EntriesOf;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Runs one AtomicReplace and returns the error it raised as an optional, so a test checks
// has_value before it reads number and description.
std::optional<TrappedError> ErrorOfReplace(const fs::path& target, std::string_view bytes) {
    return testsupport::CaughtError([&] { AtomicReplace(target, bytes); });
}

class AtomicReplaceTest : public ::testing::Test {
protected:
    // Every test starts with prices.csv holding kOld, the file that a failed replace must leave as
    // it was.
    AtomicReplaceTest() : target_(dir_.path() / "prices.csv") { WriteBytes(target_, kOld); }

    // The old file is all there is in the folder, byte for byte.
    void ExpectOldFileAlone() const {
        EXPECT_EQ(EntriesOf(dir_.path()), std::vector<std::string>{"prices.csv"});
        EXPECT_EQ(ReadBytes(target_), kOld);
    }

    static constexpr const char* kOld = "2005/03/09,100\r\n2005/03/10,101\r\n";
    // The length 11 is given so that the embedded NUL is kept; the 5000 filler bytes go past the
    // 16-byte FileSizeLimit of the disk-full tests.
    const std::string kNew = std::string("new\0bytes\r\n", 11) + std::string(5000, 'x');
    testsupport::TempDir dir_;
    fs::path target_;
};

TEST_F(AtomicReplaceTest, ReplacesTheWholeFileAndLeavesNothingElse) {
    AtomicReplace(target_, kNew);
    EXPECT_EQ(ReadBytes(target_), kNew);
    // Empty content must still replace the file, leaving an empty file rather than the previous
    // bytes.
    AtomicReplace(target_, "");
    EXPECT_EQ(ReadBytes(target_), "");
    // No temporary file may remain after either replace.
    EXPECT_EQ(EntriesOf(dir_.path()), std::vector<std::string>{"prices.csv"});
}

TEST_F(AtomicReplaceTest, CreatesAMissingFile) {
    // A target with no file yet is created, and prices.csv beside it is left untouched.
    AtomicReplace(dir_.path() / "new.csv", kNew);
    EXPECT_EQ(ReadBytes(dir_.path() / "new.csv"), kNew);
    EXPECT_EQ(EntriesOf(dir_.path()), (std::vector<std::string>{"new.csv", "prices.csv"}));
}

// A target that is a symbolic link (into a synchronised folder, say) is
// written through it: the file it leads to is replaced in its own folder, by
// a fresh file renamed over it, and the link stays a link. Links relative to
// their folder and links to links are followed; a target not there yet is
// made; links that loop are an access error that leaves everything as it was.
TEST_F(AtomicReplaceTest, ReplacesTheFileALinkLeadsTo) {
    const fs::path sync = dir_.path() / "Sync";
    const fs::path real = sync / "DspSaveNo04.dat";
    WriteBytes(real, kOld);
    const fs::path data = dir_.path() / "Data";
    fs::create_directories(data);
    // Each case lists links to create in order; the first one is the path written through.
    const struct {
        const char* name;
        std::vector<std::pair<fs::path, fs::path>> links;  // link, what it holds
    } cases[] = {
        {"absolute", {{data / "a.dat", real}}},
        {"relative", {{data / "r.dat", "../Sync/DspSaveNo04.dat"}}},
        {"a link to a link", {{data / "l.dat", "hop.dat"}, {data / "hop.dat", real}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [link, to] : c.links) fs::create_symlink(to, link);
        const fs::path written = c.links.front().first;
        // Appending the case name gives each case its own content, so no case can pass on what an
        // earlier case wrote.
        AtomicReplace(written, kNew + c.name);
        EXPECT_EQ(ReadBytes(real), kNew + c.name);
        for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        // The real folder holds only the real file, so the fresh file was renamed over it there
        // and none is left over.
        EXPECT_EQ(EntriesOf(sync), std::vector<std::string>{"DspSaveNo04.dat"});
        // Removing the links empties Data, so each case starts alone.
        for (const auto& [link, to] : c.links) fs::remove(link);
        EXPECT_TRUE(EntriesOf(data).empty());
    }

    // A link to a file that does not exist yet: the replace creates the file where the link points
    // and keeps the link.
    fs::create_symlink(sync / "new.dat", data / "new.dat");
    AtomicReplace(data / "new.dat", kNew);
    EXPECT_EQ(ReadBytes(sync / "new.dat"), kNew);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data / "new.dat")));

    // Two links that point at each other.
    fs::create_symlink("loop2.dat", data / "loop1.dat");
    fs::create_symlink("loop1.dat", data / "loop2.dat");
    const std::optional<TrappedError> error = ErrorOfReplace(data / "loop1.dat", kNew);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), error_number::kPathFileAccess);
    EXPECT_NE(error->description().find("シンボリックリンクが循環しています"), std::string::npos)
        << error->description();
    // The loop leaves Data exactly as it was, with no fresh file beside the links.
    EXPECT_EQ(EntriesOf(data), (std::vector<std::string>{"loop1.dat", "loop2.dat", "new.dat"}));
}

TEST_F(AtomicReplaceTest, KeepsTheOldFilesPermissions) {
    // A mode set by hand on the old file; the replacement must end up with the same mode.
    fs::permissions(target_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    AtomicReplace(target_, kNew);
    EXPECT_EQ(fs::status(target_).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicReplaceTest, MissingFolderIsPathNotFound) {
    const std::optional<TrappedError> error = ErrorOfReplace(dir_.path() / "missing" / "prices.csv", kNew);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), error_number::kPathNotFound);
    // The description must name the folder that is missing.
    EXPECT_NE(error->description().find("missing"), std::string::npos) << error->description();
    ExpectOldFileAlone();
}

TEST_F(AtomicReplaceTest, NoRoomIsDiskFullAndKeepsTheOldFile) {
    std::optional<TrappedError> error;
    {
        // The limit is held only inside this block, so the checks below run with normal limits.
        testsupport::FileSizeLimit limit(16);
        error = ErrorOfReplace(target_, kNew);
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), error_number::kDiskFull);
    ExpectOldFileAlone();
}

TEST_F(AtomicReplaceTest, FailedRenameRemovesTheWrittenFile) {
    const fs::path folderTarget = dir_.path() / "archive";
    WriteBytes(folderTarget / "kept.csv", kOld);
    // The target is a folder holding a file, so the rename over it fails after the fresh file was
    // written; that fresh file must be gone from the parent, and the folder keeps its contents.
    const std::optional<TrappedError> error = ErrorOfReplace(folderTarget, kNew);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), error_number::kPathFileAccess);
    EXPECT_EQ(EntriesOf(dir_.path()), (std::vector<std::string>{"archive", "prices.csv"}));
    EXPECT_EQ(EntriesOf(folderTarget), std::vector<std::string>{"kept.csv"});
}

TEST_F(AtomicReplaceTest, ReadOnlyFolderIsAccessErrorAndKeepsTheOldFile) {
    // Owner read and execute only, so no new file can be created in the folder.
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // A user who may still write, such as root, cannot produce the error.
    const bool canStillWrite = access(dir_.path().c_str(), W_OK) == 0;
    std::optional<TrappedError> error;
    if (!canStillWrite) error = ErrorOfReplace(target_, kNew);
    // Write access is given back before any assertion or skip, since those return early, so the
    // folder is writable again whichever way the test ends.
    fs::permissions(dir_.path(), fs::perms::owner_all);
    if (canStillWrite) GTEST_SKIP() << "permissions do not stop this user (root)";
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), error_number::kPathFileAccess);
    ExpectOldFileAlone();
}

// A writer killed before its rename leaves its fresh file; once the writer is
// gone (reaped, or ended and not yet reaped) the file goes, while a live
// writer's file and every other file stay.
TEST_F(AtomicReplaceTest, OrphanedReplacementsOfGoneWritersAreRemoved) {
    // A child that exits and is reaped: its pid is gone by the time the cleanup runs.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const pid_t zombie = fork();
    if (zombie == 0) _exit(0);
    siginfo_t ended{};
    // WNOWAIT waits for the second child to end but leaves it unreaped, so it is a zombie while
    // the cleanup runs.
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(zombie), &ended, WEXITED | WNOWAIT), 0);
    // Replacement names are the target name, .tmp, the writer's pid, a dash and a number.
    const std::string orphan = "prices.csv.tmp" + std::to_string(gone) + "-0";
    const std::string unreaped = "prices.csv.tmp" + std::to_string(zombie) + "-1";
    const std::string live = "prices.csv.tmp" + std::to_string(getpid()) + "-7";
    // The bare .tmp name and a name whose pid part is not a number must stay, as must the live one
    // that carries this test's own pid.
    for (const std::string& name :
         {orphan, unreaped, live, std::string("prices.csv.tmp"), std::string("notes.tmp12x-3")}) {
        WriteBytes(dir_.path() / name, "part");
    }

    RemoveOrphanedReplacements(dir_.path());
    // The zombie is reaped only after the cleanup, which had to see it ended but not yet reaped.
    waitpid(zombie, nullptr, 0);

    EXPECT_EQ(EntriesOf(dir_.path()),
              (std::vector<std::string>{"notes.tmp12x-3", "prices.csv", "prices.csv.tmp", live}));
    // The target itself is not touched.
    EXPECT_EQ(ReadBytes(target_), kOld);
}

// A scratch file is replaced whole; one that finds no room throws as a full
// disk and leaves nothing behind, neither its old nor a cut new copy.
TEST_F(AtomicReplaceTest, ScratchFileIsReplacedWholeOrNotAtAll) {
    WriteScratchFile(target_, kNew);
    EXPECT_EQ(ReadBytes(target_), kNew);
    // Writing kOld back after kNew leaves the target equal to the fixture's file, so
    // ExpectOldFileAlone applies.
    WriteScratchFile(target_, kOld);
    ExpectOldFileAlone();

    std::optional<TrappedError> error;
    {
        testsupport::FileSizeLimit limit(16);
        error = testsupport::CaughtError([&] { WriteScratchFile(target_, kNew); });
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), error_number::kDiskFull);
    // Even the old copy is gone: a failed scratch write leaves an empty folder.
    EXPECT_EQ(EntriesOf(dir_.path()), std::vector<std::string>{});
    // A missing folder reports kPathNotFound, as AtomicReplace does.
    EXPECT_EQ(testsupport::CaughtError([&] { WriteScratchFile(dir_.path() / "missing" / "page.htm", kNew); })->number(),
              error_number::kPathNotFound);
}

TEST(FileExists, OnlyRegularFiles) {
    testsupport::TempDir dir;
    WriteBytes(dir.path() / "a.csv", "x");
    // A link to a regular file counts; the folder itself and a missing name do not.
    fs::create_symlink(dir.path() / "a.csv", dir.path() / "link.csv");
    EXPECT_TRUE(FileExists(dir.path() / "a.csv"));
    EXPECT_TRUE(FileExists(dir.path() / "link.csv"));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.path() / "missing.csv"));
}

TEST(FileModifiedTime, IsLocalTimeWithMilliseconds) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "a.csv";
    WriteBytes(file, "x");
    // 2005-03-09 12:34:56.250 UTC
    const timespec times[2] = {{1110371696, 250000000}, {1110371696, 250000000}};
    // Access and modification times are both set to the same instant, which has 250 ms.
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    {
        testsupport::ScopedEnv tz("TZ", "UTC");
        EXPECT_EQ(FileModifiedTime(file), (DateTime{{2005, 3, 9}, 12, 34, 56, 250}));
    }
    {
        // Nine hours east of UTC turns 12:34 into 21:34 on the same day, which shows the result is
        // local time.
        testsupport::ScopedEnv tz("TZ", "JST-9");
        EXPECT_EQ(FileModifiedTime(file), (DateTime{{2005, 3, 9}, 21, 34, 56, 250}));
    }
    // A missing file gives nullopt rather than an error.
    EXPECT_EQ(FileModifiedTime(dir.path() / "missing.csv"), std::nullopt);
}

class ListMatchingTest : public ::testing::Test {
protected:
    // Mixed-case, multibyte and dotted names, plus a folder named data3.csv that is never listed
    // because only files match.
    ListMatchingTest() {
        for (const char* name :
             {"data2.CSV", "Data1.csv", "data10.csv", "d.csv", "notes.txt", "価格.csv", "値.csv", "a.b.c"}) {
            WriteBytes(dir_.path() / name, "x");
        }
        fs::create_directory(dir_.path() / "data3.csv");
    }
    testsupport::TempDir dir_;
};

TEST_F(ListMatchingTest, WildcardsIgnoreCaseAndResultsAreSortedByName) {
    using Names = std::vector<std::string>;
    const std::pair<const char*, Names> cases[] = {
        {"data*.csv", {"Data1.csv", "data10.csv", "data2.CSV"}},
        {"DATA?.CSV", {"Data1.csv", "data2.CSV"}},
        {"*1*", {"Data1.csv", "data10.csv"}},
        {"?.csv", {"d.csv", "値.csv"}},
        {"??.csv", {"価格.csv"}},
        {"*??.csv", {"Data1.csv", "data10.csv", "data2.CSV", "価格.csv"}},
        {"価格.*", {"価格.csv"}},
        {"*.txt", {"notes.txt"}},
        {"*.*.*", {"a.b.c"}},
        {"d*s*v", {"d.csv", "Data1.csv", "data10.csv", "data2.CSV"}},
        {"*", {"a.b.c", "d.csv", "Data1.csv", "data10.csv", "data2.CSV", "notes.txt", "価格.csv", "値.csv"}},
        {"data1.csv", {"Data1.csv"}},
        {"data3.csv", {}},
        {"data", {}},
        {"*.cs", {}},
    };
    for (const auto& [pattern, names] : cases) {
        EXPECT_EQ(ListMatching(dir_.path(), pattern), names) << pattern;
    }
}

TEST_F(ListMatchingTest, NamesDifferingOnlyInCaseComeInByteOrder) {
    WriteBytes(dir_.path() / "notes.TXT", "x");
    // Names that are equal but for case fall back to byte order, so upper-case TXT comes first.
    EXPECT_EQ(ListMatching(dir_.path(), "notes.*"), (std::vector<std::string>{"notes.TXT", "notes.txt"}));
}

// A folder that does not exist lists nothing rather than raising an error.
TEST_F(ListMatchingTest, MissingFolderListsNothing) { EXPECT_TRUE(ListMatching(dir_.path() / "missing", "*").empty()); }

TEST(EnsureFolder, CreatesParentsAndAcceptsAnExistingFolder) {
    testsupport::TempDir dir;
    const fs::path folder = dir.path() / "a" / "b" / "c";
    EnsureFolder(folder);
    EXPECT_TRUE(fs::is_directory(folder));
    // A second call on a folder that already exists must not throw.
    EXPECT_NO_THROW(EnsureFolder(folder));
}

TEST(EnsureFolder, PathThroughAFileIsPathNotFound) {
    testsupport::TempDir dir;
    WriteBytes(dir.path() / "file", "x");
    // A file in the middle of the path cannot be a folder, so the call reports kPathNotFound with
    // EnsureFolder as its source.
    const std::optional<TrappedError> error =
        testsupport::CaughtError([&] { EnsureFolder(dir.path() / "file" / "sub"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), error_number::kPathNotFound);
    EXPECT_EQ(error->source(), "EnsureFolder");
}

}  // namespace
}  // namespace platform
