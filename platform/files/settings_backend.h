#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The per-user settings tree: text values addressed by application, section
// and key, names compared ignoring ASCII case. Both programs and all their
// child processes read and write it at the same time, so nothing is cached:
// every read and every write is one statement on the database file. An absent
// key reads as "". Failures raise TrappedError kPathFileAccess naming the
// database file and SQLite's reason.
class SettingsStore {
public:
    // Opens (and creates, with its folder) the database at `database`.
    explicit SettingsStore(std::filesystem::path database);
    // The connection's busy handler keeps the address of its member.
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::string Read(std::string_view application, std::string_view section, std::string_view key);
    // Creates the entry or replaces its value.
    void Write(std::string_view application, std::string_view section, std::string_view key, std::string_view value);

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };

    std::filesystem::path path_;
    // Until when the connection's busy handler waits in its current wait.
    std::chrono::steady_clock::time_point busyDeadline_;
    // Declared before the statements, so that they are finalized before it closes.
    std::unique_ptr<sqlite3, DatabaseCloser> db_;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> read_;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> write_;
};

// $XDG_CONFIG_HOME/MirControl/settings.db, or $HOME/.config/... when
// XDG_CONFIG_HOME is unset, empty or relative; resolved afresh on every call.
std::filesystem::path UserSettingsPath();

// Read and write through the process-wide store at UserSettingsPath(). The
// connection opens on first use and again whenever the resolved path changes
// or the process is a fork of the one that opened it.
std::string ReadUserSetting(std::string_view application, std::string_view section, std::string_view key);
void WriteUserSetting(std::string_view application, std::string_view section, std::string_view key,
                      std::string_view value);

// A damaged store that HealDamagedUserStore moved aside.
struct HealedStore {
    std::filesystem::path store;  // where the new store is
    std::filesystem::path kept;   // the damaged store, kept beside it
    std::string reason;           // SQLite's reason
};

// Opens the process-wide store after reading it whole. A store whose file is
// no SQLite database, is malformed, or holds a settings table of another
// layout is renamed, with its log files and every byte as it was, to a name
// of its own beside it (never deleted), and a new empty store takes its
// place: the answer says where the damaged one is kept. Nothing when the
// store is sound; a store that cannot be reached (no permission, held by
// another process past the wait) raises TrappedError as a read does. Only
// the user's own start heals: a process of a run fails on a damaged store
// instead, while its program works on.
std::optional<HealedStore> HealDamagedUserStore();

}  // namespace platform
