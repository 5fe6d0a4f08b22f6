/*
 * Exercises a SQLite-backed settings store addressed by app, section and key, both through
 * SettingsStore objects opened on a path and through the process-wide ReadUserSetting and
 * WriteUserSetting, which find their file under XDG_CONFIG_HOME. The fixture points that variable
 * at a temporary folder, so the process store of each test is the database_ path. Tests check
 * exact round trips, case-insensitive names, visibility across connections and forked processes,
 * waiting on a busy store instead of failing, the path fallback, errors on unusable stores, and
 * HealDamagedUserStore moving a damaged store aside. Tests with several processes fork children
 * that all block on a pipe until the parent closes it.
 */
#include "platform/files/settings_backend.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "platform/trapped_error.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trapped.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Members are built in declaration order, so dir_ exists before config_ and database_ take its
// path; database_ is the file the process store is expected to open under the fixture's folder.
class SettingsStoreTest : public ::testing::Test {
protected:
    testsupport::TempDir dir_;
    testsupport::ScopedEnv config_{"XDG_CONFIG_HOME", dir_.path().string()};
    fs::path database_ = dir_.path() / "MirControl" / "settings.db";
};

TEST_F(SettingsStoreTest, ValuesComeBackExactlyAndSurviveReopening) {
    // Values that a careless store could change: a non-ASCII string ending in an ideographic
    // space, outer blanks, SQL-like text, CRLF, a NUL built with an explicit length of 10 so the
    // bytes after it stay, and the empty string.
    const std::string values[] = {
        "日本語の値　",  // ideographic blank kept
        " padded ",     "it's; DROP TABLE settings;--", "line1\r\nline2", std::string("nul\0inside", 10), "",
    };
    {
        // The store is destroyed at the end of this block, so the reads below prove the values
        // reached the file rather than a cache.
        SettingsStore store(database_);
        for (std::size_t i = 0; i < std::size(values); ++i) {
            store.Write("MirControl", "Common", "Key" + std::to_string(i), values[i]);
        }
    }
    SettingsStore reopened(database_);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(reopened.Read("MirControl", "Common", "Key" + std::to_string(i)), values[i]) << i;
    }
}

TEST_F(SettingsStoreTest, AbsentKeyReadsEmpty) {
    SettingsStore store(database_);
    // An absent key reads as the empty string, and a value written under one section or app is not
    // found under another.
    EXPECT_EQ(store.Read("MirControl", "Common", "Exec"), "");
    store.Write("MirControl", "Common", "Exec", "1");
    EXPECT_EQ(store.Read("MirControl", "Task", "Exec"), "");
    EXPECT_EQ(store.Read("Other", "Common", "Exec"), "");
}

TEST_F(SettingsStoreTest, NamesIgnoreCaseAndAWriteReplacesTheValue) {
    SettingsStore store(database_);
    // Names match whatever their case, and the second write with different casing replaces the
    // value instead of adding a second row.
    store.Write("MirControl", "Common", "Exec", "1");
    EXPECT_EQ(store.Read("MIRCONTROL", "common", "EXEC"), "1");
    store.Write("mircontrol", "COMMON", "exec", "2");
    EXPECT_EQ(store.Read("MirControl", "Common", "Exec"), "2");
}

TEST_F(SettingsStoreTest, AnotherConnectionSeesAWriteAtOnce) {
    // Two connections on one file; the reader sees each write with no reopen, and an empty value
    // reads back the same as an absent one.
    SettingsStore reader(database_);
    SettingsStore writer(database_);
    EXPECT_EQ(reader.Read("MirControl", "Common", "Exec"), "");
    writer.Write("MirControl", "Common", "Exec", "1");
    EXPECT_EQ(reader.Read("MirControl", "Common", "Exec"), "1");
    writer.Write("MirControl", "Common", "Exec", "");
    EXPECT_EQ(reader.Read("MirControl", "Common", "Exec"), "");
}

TEST_F(SettingsStoreTest, WaitsForAnotherWriterInsteadOfFailing) {
    SettingsStore store(database_);
    sqlite3* other = nullptr;
    // A second raw connection takes the write lock with BEGIN IMMEDIATE and keeps it for 300 ms;
    // Write must block until the COMMIT and finish with error number 0, not report the store busy.
    ASSERT_EQ(sqlite3_open(database_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    EXPECT_EQ(testsupport::ErrorNumberOf([&] { store.Write("MirControl", "Common", "Exec", "1"); }), 0);
    // The thread is joined before the handle it uses is closed.
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(store.Read("MirControl", "Common", "Exec"), "1");
}

TEST_F(SettingsStoreTest, ProcessStoreSeesAForkedChildsWriteAtOnce) {
    // The parent has already used its process connection, so the final read shows it does not hold
    // a stale value after another process writes.
    WriteUserSetting("MirControl", "Common", "Exec", "1");
    ASSERT_EQ(ReadUserSetting("MirControl", "Common", "Exec"), "1");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 1;
        try {
            WriteUserSetting("MirControl", "Common", "Exec", "2");
            code = 0;
        } catch (...) {
        }
        // _exit leaves the child without running the parent's exit handlers or test teardown; code
        // stays 1 if the write threw.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadUserSetting("MirControl", "Common", "Exec"), "2");
}

// Processes started together on a store that does not exist yet, each writing
// and reading back its own key `writes` times: the open and every operation
// wait while the store is busy, however many wait with them. Each child exits
// with the number of its operations that failed.
std::vector<int> FailuresOfProcessesAtOnce(int processes, int writes) {
    // Both ends of the pipe are inherited by every child; nothing is ever written to it, and the
    // gate opens when its read end sees end-of-file.
    int gate[2];
    if (pipe(gate) != 0) return {};
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = fork();
        // A failed fork stops spawning, and the shorter failure vector then fails the caller's
        // comparison.
        if (child < 0) break;
        if (child == 0) {
            // Each child drops its copy of the write end, otherwise its read could never see
            // end-of-file.
            close(gate[1]);
            char released = 0;
            // The gate opens for all at once when the parent closes its end.
            static_cast<void>(read(gate[0], &released, 1));
            int failed = 0;
            const std::string key = "Key" + std::to_string(p);
            // The count is capped at 100 so it always fits in the 0 to 255 range an exit status
            // can carry.
            for (int i = 0; i < writes && failed < 100; ++i) {
                try {
                    WriteUserSetting("MirControl", "Task", key, std::to_string(i));
                    // A read that returns another value counts as a failure just as a thrown
                    // TrappedError does.
                    if (ReadUserSetting("MirControl", "Task", key) != std::to_string(i)) ++failed;
                } catch (const TrappedError&) {
                    ++failed;
                }
            }
            _exit(failed);
        }
        children.push_back(child);
    }
    close(gate[0]);
    // Closing the last write end releases every blocked child at once.
    close(gate[1]);
    std::vector<int> failures;
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal is recorded as -1.
        failures.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return failures;
}

TEST_F(SettingsStoreTest, SixteenProcessesOnAFreshStoreNeverFailWhileItIsBusy) {
    constexpr int kProcesses = 16;
    // Ten rounds each start on a new folder, so the sixteen children race to create the store;
    // then one long run in the fixture's folder, where each child's last write is i = 1999.
    for (int round = 0; round < 10; ++round) {
        testsupport::TempDir fresh;
        testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", fresh.path().string());
        EXPECT_EQ(FailuresOfProcessesAtOnce(kProcesses, 20), std::vector<int>(kProcesses, 0)) << "round " << round;
    }
    const std::vector<int> failures = FailuresOfProcessesAtOnce(kProcesses, 2000);
    EXPECT_EQ(failures, std::vector<int>(kProcesses, 0));
    SettingsStore store(database_);
    for (int p = 0; p < kProcesses; ++p) EXPECT_EQ(store.Read("MirControl", "Task", "Key" + std::to_string(p)), "1999");
}

TEST_F(SettingsStoreTest, ProcessStoreFollowsTheConfigFolder) {
    WriteUserSetting("MirControl", "Common", "Exec", "1");
    testsupport::TempDir second;
    {
        // Reading under the second folder creates an empty store file there, and once `other` goes
        // out of scope the first folder's value reads again.
        testsupport::ScopedEnv other("XDG_CONFIG_HOME", second.path().string());
        EXPECT_EQ(ReadUserSetting("MirControl", "Common", "Exec"), "");
        EXPECT_TRUE(fs::is_regular_file(second.path() / "MirControl" / "settings.db"));
    }
    EXPECT_EQ(ReadUserSetting("MirControl", "Common", "Exec"), "1");
}

// The descriptors this process holds open on `file`.
int OpenDescriptorsOn(const fs::path& file) {
    int count = 0;
    // Each entry in /proc/self/fd is a link to what the descriptor has open; the error_code
    // overload ignores entries that cannot be read.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == file) ++count;
    }
    return count;
}

TEST_F(SettingsStoreTest, ReadsAndWritesShareTheProcessConnection) {
    WriteUserSetting("MirControl", "Common", "Exec", "1");
    EXPECT_EQ(ReadUserSetting("MirControl", "Common", "Exec"), "1");
    WriteUserSetting("MirControl", "Common", "Exec", "2");
    // Exactly one descriptor on the database file means reads and writes reuse one process
    // connection instead of opening a new one per call.
    EXPECT_EQ(OpenDescriptorsOn(database_), 1);
}

TEST(UserSettingsPath, FallsBackToTheHomeConfigFolder) {
    testsupport::ScopedEnv home("HOME", "/home/user");
    // An absolute XDG_CONFIG_HOME is used as it is; empty, unset or relative values all fall back
    // to HOME's .config folder.
    const struct {
        std::optional<std::string> xdg;
        fs::path expected;
    } cases[] = {
        {"/tmp/config", "/tmp/config/MirControl/settings.db"},
        {"", "/home/user/.config/MirControl/settings.db"},
        {std::nullopt, "/home/user/.config/MirControl/settings.db"},
        {"relative/config", "/home/user/.config/MirControl/settings.db"},
    };
    for (const auto& c : cases) {
        testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(UserSettingsPath(), c.expected) << c.xdg.value_or("(unset)");
    }
}

TEST_F(SettingsStoreTest, UnusableStoreRaisesTrappedError) {
    const fs::path plainFile = dir_.path() / "plain";
    testsupport::WriteBytes(plainFile, "not a folder");
    const fs::path folderInstead = dir_.path() / "folder" / "MirControl" / "settings.db";
    fs::create_directories(folderInstead);
    const fs::path notADatabase = dir_.path() / "garbage" / "MirControl" / "settings.db";
    fs::create_directories(notADatabase.parent_path());
    testsupport::WriteBytes(notADatabase, std::string(4096, 'x'));

    // Three config homes that cannot hold a store: a plain file, a folder standing at the
    // database's path, and a file of 4096 'x' bytes where the database should be.
    const fs::path configHomes[] = {plainFile, dir_.path() / "folder", dir_.path() / "garbage"};
    for (const fs::path& configHome : configHomes) {
        testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", configHome.string());
        for (const auto& access :
             {std::function<void()>([] { ReadUserSetting("MirControl", "Common", "Exec"); }),
              std::function<void()>([] { WriteUserSetting("MirControl", "Common", "Exec", "1"); })}) {
            const std::optional<TrappedError> error = testsupport::CaughtError(access);
            ASSERT_TRUE(error) << configHome;
            // Both read and write must raise kPathFileAccess with a description naming the config
            // home.
            EXPECT_EQ(error->number(), error_number::kPathFileAccess);
            EXPECT_NE(error->description().find(configHome.string()), std::string::npos) << error->description();
        }
    }
    EXPECT_EQ(testsupport::ReadBytes(plainFile), "not a folder");
    // A read never mends a store: the damaged file stays where it is.
    EXPECT_EQ(testsupport::ReadBytes(notADatabase), std::string(4096, 'x'));
    // Only the damaged file remains in its folder: no journal, log or moved copy was made.
    EXPECT_EQ(std::distance(fs::directory_iterator(notADatabase.parent_path()), fs::directory_iterator()), 1);
}

// The files of the store's folder by name.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Lets go of the process's connection, as a program that has ended has: the
// damage a test makes is then the only thing done to the store's files.
void LetGoOfTheStore() {
    // The process store follows XDG_CONFIG_HOME, so one read under a throwaway folder moves the
    // process connection off the fixture's store.
    testsupport::TempDir elsewhere;
    testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", elsewhere.path().string());
    ReadUserSetting("MirControl", "Common", "Exec");
}

// A store overwritten, cut short or of another layout is moved aside with
// its log files, every byte kept, under a name of its own beside it, and a
// new store takes its place; a sound store is left as it is.
TEST_F(SettingsStoreTest, HealMovesADamagedStoreAsideAndMakesANewOne) {
    // 2000 rows make the file span many pages, so halving it cuts into real data.
    const auto writeMany = [this] {
        SettingsStore store(database_);
        for (int i = 0; i < 2000; ++i) store.Write("MirControl", "Task", "Key" + std::to_string(i), "value");
    };
    // Puts a settings table of another layout into a new file before the store can make its own.
    const auto withTable = [this](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* reason;
    } cases[] = {
        {"overwritten", [this] { testsupport::WriteBytes(database_, std::string(8192, 'x')); },
         "file is not a database"},
        {"overwritten with its log left",
         [this] {
             // 8192 'x' bytes where the database header should be.
             testsupport::WriteBytes(database_, std::string(8192, 'x'));
             // Log and index files are left beside the overwritten store to check that they are
             // moved with it.
             testsupport::WriteBytes(fs::path(database_.string() + "-wal"), "log");
             testsupport::WriteBytes(fs::path(database_.string() + "-shm"), "index");
         },
         "file is not a database"},
        {"cut short",
         [&] {
             writeMany();
             // Cut to half its size, so later pages are gone.
             fs::resize_file(database_, fs::file_size(database_) / 2);
         },
         "malformed"},
        {"another layout", [&] { withTable("CREATE TABLE settings(name TEXT, value TEXT)"); }, "no such column"},
        {"no key to replace by",
         [&] { withTable("CREATE TABLE settings(app TEXT, section TEXT, key TEXT, value TEXT)"); }, "ON CONFLICT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder with no connection of this process on it.
        LetGoOfTheStore();
        fs::remove_all(database_.parent_path());
        fs::create_directories(database_.parent_path());
        c.damage();
        const std::vector<std::string> damaged = FilesIn(database_.parent_path());
        // Bytes are taken before healing so each moved copy can be compared with what the damage
        // left.
        std::map<std::string, std::string> bytes;
        for (const std::string& name : damaged) bytes[name] = testsupport::ReadBytes(database_.parent_path() / name);

        const std::optional<HealedStore> healed = HealDamagedUserStore();
        ASSERT_TRUE(healed);
        EXPECT_EQ(healed->store, database_);
        // The reason must contain a fragment of the SQLite error that exposed the damage.
        EXPECT_NE(healed->reason.find(c.reason), std::string::npos) << healed->reason;
        EXPECT_EQ(healed->kept.parent_path(), database_.parent_path());
        const std::string kept = healed->kept.filename().string();
        EXPECT_TRUE(kept.starts_with("settings.damaged-") && kept.ends_with(".db")) << kept;
        for (const std::string& name : damaged) {
            // The log's index is SQLite's own, made anew from the log by
            // every connection that opens the store: the one that found the
            // damage remade it.
            if (name.ends_with("-shm")) continue;
            // A moved file keeps whatever followed "settings.db" in its name: "settings.db-wal"
            // gives suffix "-wal" and the copy is kept plus "-wal", while the database itself has
            // an empty suffix and becomes kept.
            const fs::path moved = database_.parent_path() / (kept + name.substr(std::string("settings.db").size()));
            ASSERT_TRUE(fs::exists(moved)) << moved;
            EXPECT_EQ(testsupport::ReadBytes(moved), bytes[name]) << moved;
        }
        // The new store starts empty, and a separate connection sees what the process store writes
        // to it.
        EXPECT_EQ(ReadUserSetting("MirControl", "Task", "Key1"), "");
        WriteUserSetting("MirControl", "Common", "Init", "1");
        EXPECT_EQ(SettingsStore(database_).Read("MirControl", "Common", "Init"), "1");
        // Sound now, it stays as it is.
        const std::vector<std::string> after = FilesIn(database_.parent_path());
        // On a sound store the heal returns nothing and no file in the folder changes.
        EXPECT_FALSE(HealDamagedUserStore());
        EXPECT_EQ(FilesIn(database_.parent_path()), after);
        EXPECT_EQ(ReadUserSetting("MirControl", "Common", "Init"), "1");
    }
    // Moved aside again within the same second, the second copy gets a name of its own.
    LetGoOfTheStore();
    testsupport::WriteBytes(database_, std::string(8192, 'y'));
    // Two heals in a row still give two distinct kept names, each holding its own bytes.
    const std::optional<HealedStore> first = HealDamagedUserStore();
    LetGoOfTheStore();
    testsupport::WriteBytes(database_, std::string(8192, 'z'));
    const std::optional<HealedStore> second = HealDamagedUserStore();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->kept, second->kept);
    EXPECT_EQ(testsupport::ReadBytes(first->kept), std::string(8192, 'y'));
    EXPECT_EQ(testsupport::ReadBytes(second->kept), std::string(8192, 'z'));
}

// A store that another process holds is waited for, not taken for a damaged one.
TEST_F(SettingsStoreTest, HealWaitsForAStoreAnotherProcessHolds) {
    SettingsStore(database_).Write("MirControl", "Common", "Exec", "1");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(database_.c_str(), &other), SQLITE_OK);
    // Exclusive locking mode keeps the lock until the connection closes, so the heal meets a busy
    // store for about 300 ms and must wait, then return nothing.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    EXPECT_FALSE(HealDamagedUserStore());
    release.join();
    EXPECT_EQ(ReadUserSetting("MirControl", "Common", "Exec"), "1");
    for (const std::string& name : FilesIn(database_.parent_path())) EXPECT_FALSE(name.starts_with("settings.damaged"));
}

// Programs that start together on a damaged store: one moves it aside and
// makes the new store, the others find that one sound and keep it; what each
// writes then stays.
TEST_F(SettingsStoreTest, ProgramsStartingTogetherHealOnce) {
    constexpr int kProcesses = 6;
    testsupport::WriteBytes(database_, std::string(8192, 'x'));
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(gate[1]);
            char released = 0;
            static_cast<void>(read(gate[0], &released, 1));
            // Exit codes: 1 if this child healed, 0 if it found the store sound, 2 if anything
            // threw, 3 if the code never ran to the end.
            int code = 3;
            try {
                code = HealDamagedUserStore() ? 1 : 0;
                WriteUserSetting("MirControl", "Task", "Key" + std::to_string(p), "written");
            } catch (const TrappedError&) {
                code = 2;
            }
            _exit(code);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    int healers = 0;
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // No child may throw; exactly one heals and exactly one kept copy exists, and all six
        // writes are in the new store.
        EXPECT_LE(WEXITSTATUS(status), 1);
        healers += WEXITSTATUS(status) == 1 ? 1 : 0;
    }
    EXPECT_EQ(healers, 1);
    int kept = 0;
    for (const std::string& name : FilesIn(database_.parent_path()))
        kept += name.starts_with("settings.damaged") ? 1 : 0;
    EXPECT_EQ(kept, 1);
    SettingsStore store(database_);
    for (int p = 0; p < kProcesses; ++p)
        EXPECT_EQ(store.Read("MirControl", "Task", "Key" + std::to_string(p)), "written");
}

}  // namespace
}  // namespace platform
