#include "platform/files/settings_backend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/numbers/date.h"
#include "platform/trapped_error.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSource = "SettingsStore";
constexpr const char* kCannotOpen = "設定ストアを開けません";
constexpr const char* kCannotAccess = "設定ストアを読み書きできません";

// Up to sixteen processes of a run write at once, each holding the store for
// a moment only. An operation waits for them as long as this; a store held
// longer is not busy but stuck, and the operation fails.
constexpr auto kBusyLimit = std::chrono::seconds(60);

// WAL lets readers go on while another process writes. With NORMAL a commit
// is in the log, and so survives the end or kill of any process, without the
// disk sync per commit that every waiting process would wait for too; the
// database stays whole whatever happens, and only a power cut or a crash of
// the system can take back the last commits. What the store holds then are
// choices on the screens and marks of the run, whose files record its steps
// themselves: such a loss costs a step done again, never data.
constexpr const char* kJournal = "PRAGMA journal_mode=WAL";
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings("
    "app TEXT COLLATE NOCASE, section TEXT COLLATE NOCASE, key TEXT COLLATE NOCASE, value TEXT, "
    "PRIMARY KEY(app, section, key))";
constexpr const char* kReadSql = "SELECT value FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3";
constexpr const char* kWriteSql =
    "INSERT INTO settings(app, section, key, value) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(app, section, key) DO UPDATE SET value = excluded.value";

[[noreturn]] void RaiseStoreError(const char* what, const fs::path& database, const std::string& reason) {
    throw TrappedError(error_number::kPathFileAccess, std::string(what) + ": " + database.string() + ": " + reason,
                       kSource);
}

// One pause of an operation that waits for a busy store; false once
// `deadline` has passed. Every waiter pauses as briefly, however long it has
// waited: a pause that grew with each try, as SQLite's own does, lost every
// race for the write lock to processes that had just begun to wait, and
// starved past any limit while sixteen processes wrote.
bool PauseBefore(std::chrono::steady_clock::time_point deadline) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Scattered pauses keep the waiters from trying in step.
    static thread_local std::minstd_rand scatter(static_cast<unsigned>(getpid()));
    std::this_thread::sleep_for(std::chrono::microseconds(200 + scatter() % 800));
    return true;
}

// SQLite's busy handler; `attempts` is 0 at the first try of each wait.
int WaitWhileBusy(void* deadline, int attempts) {
    auto& until = *static_cast<std::chrono::steady_clock::time_point*>(deadline);
    if (attempts == 0) until = std::chrono::steady_clock::now() + kBusyLimit;
    return PauseBefore(until) ? 1 : 0;
}

bool IsBusy(int result) { return (result & 0xff) == SQLITE_BUSY || (result & 0xff) == SQLITE_LOCKED; }

// `attempt` (an SQLite result) done again while the store is busy; SQLite
// gives some busy results without calling its busy handler (while a journal
// switch, a recovery or a schema change of another process is under way).
template <typename Attempt>
int RetriedWhileBusy(Attempt&& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + kBusyLimit;
    int result = attempt();
    while (IsBusy(result) && PauseBefore(deadline)) result = attempt();
    return result;
}

// A kept statement must be reset after each use, or it holds its read
// transaction open and the next write of any process waits on it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // The texts stay alive until the statement has stepped, so SQLite need not copy them.
    bool Bind(int index, std::string_view text) {
        return sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
               SQLITE_OK;
    }
    int Step() {
        return RetriedWhileBusy([this] {
            const int result = sqlite3_step(statement_);
            if (IsBusy(result)) sqlite3_reset(statement_);
            return result;
        });
    }

private:
    sqlite3_stmt* statement_;
};

// UserSettingsPath, made again only when the variables it comes from
// change: a collection reads a setting before every page. Called under the
// user store slot's lock.
const fs::path& CurrentSettingsPath() {
    static std::string xdg;
    static std::string home;
    static std::optional<fs::path> path;
    const char* xdgNow = std::getenv("XDG_CONFIG_HOME");
    const char* homeNow = std::getenv("HOME");
    const std::string_view xdgText = xdgNow ? xdgNow : "";
    const std::string_view homeText = homeNow ? homeNow : "";
    if (!path || xdgText != xdg || homeText != home) {
        path = UserSettingsPath();
        xdg = xdgText;
        home = homeText;
    }
    return *path;
}

// The process-wide connection. One slot for every use, reads and writes
// alike: a static inside the template below would give each kind of use a
// connection of its own.
struct UserStoreSlot {
    // The statements are not safe to share between threads, so every use
    // holds this lock.
    std::mutex lock;
    std::unique_ptr<SettingsStore> store;
    pid_t owner = 0;
};

UserStoreSlot& TheUserStoreSlot() {
    static UserStoreSlot slot;
    return slot;
}

// A connection must not be used or closed in a forked child: either can
// break the parent's locks on the file. A copy a fork inherited is abandoned.
void AbandonInheritedConnection(UserStoreSlot& slot) {
    if (slot.store && slot.owner != getpid()) static_cast<void>(slot.store.release());
}

// The slot's connection to the store at the current path, opened when there
// is none yet. Called under the slot's lock.
SettingsStore& CurrentUserStore(UserStoreSlot& slot) {
    AbandonInheritedConnection(slot);
    const fs::path& wanted = CurrentSettingsPath();
    if (!slot.store || slot.store->path() != wanted) {
        slot.store.reset();
        slot.store = std::make_unique<SettingsStore>(wanted);
        slot.owner = getpid();
    }
    return *slot.store;
}

bool IsDamage(int result) { return (result & 0xff) == SQLITE_CORRUPT || (result & 0xff) == SQLITE_NOTADB; }

// Why the store at `database` is damaged: its file is no SQLite database, a
// page of it is malformed, or its settings table is of another layout, which
// a new store mends. Nothing for a sound store, one not made yet, or one
// without the table, which opening it adds. Read through a connection that
// writes nothing, so that a damaged store is kept as it was; a store that
// cannot be reached (no permission, held past the wait) raises as a read does.
std::optional<std::string> DamageOf(const fs::path& database) {
    std::error_code error;
    if (!fs::exists(database, error)) return std::nullopt;
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(database.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db(opened, &sqlite3_close_v2);
    const auto failure = [&db, &database](int code) -> std::optional<std::string> {
        std::string reason = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code);
        if (IsDamage(code)) return reason;
        RaiseStoreError(kCannotOpen, database, reason);
    };
    if (result != SQLITE_OK) return failure(result);
    std::chrono::steady_clock::time_point busyDeadline;
    sqlite3_busy_handler(db.get(), WaitWhileBusy, &busyDeadline);

    std::string verdict;
    const auto firstRow = [](void* out, int columns, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (text.empty() && columns > 0 && values[0]) text = values[0];
        return 0;
    };
    const auto firstRowOf = [&](const char* sql) {
        return RetriedWhileBusy([&] {
            verdict.clear();
            return sqlite3_exec(db.get(), sql, firstRow, &verdict, nullptr);
        });
    };
    if (const int checked = firstRowOf("PRAGMA quick_check"); checked != SQLITE_OK) return failure(checked);
    if (verdict != "ok") return verdict;
    if (const int found = firstRowOf("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'settings'");
        found != SQLITE_OK) {
        return failure(found);
    }
    if (verdict.empty()) return std::nullopt;
    // The table is there: the statements of every connection must fit it.
    for (const char* sql : {kReadSql, kWriteSql}) {
        sqlite3_stmt* statement = nullptr;
        const int prepared =
            RetriedWhileBusy([&] { return sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr); });
        sqlite3_finalize(statement);
        if ((prepared & 0xff) == SQLITE_ERROR) return std::string(sqlite3_errmsg(db.get()));
        if (prepared != SQLITE_OK) return failure(prepared);
    }
    return std::nullopt;
}

// An exclusive lock on the store's folder while a damaged store is moved
// aside: two programs that start together and both find the store damaged
// must not move aside the new store that the first one made.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) RaiseStoreError(kCannotOpen, folder, std::system_category().message(errno));
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            close(fd_);
            RaiseStoreError(kCannotOpen, folder, std::system_category().message(error));
        }
    }
    ~FolderLock() { close(fd_); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// The store's files: its write-ahead log and the log's index, which belong to
// it and to no other database, then the database itself. The log goes first:
// one left behind would be replayed into the new store.
constexpr const char* kStoreFileSuffixes[] = {"-wal", "-shm", ""};

fs::path WithSuffix(const fs::path& path, const char* suffix) { return fs::path(path.string() + suffix); }

// Renames the store's files to a name of their own beside them,
// "settings.damaged-<yyyymmddhhmmss>.db" (with "-2", "-3", ... when that is
// taken), and gives the new path of the database.
fs::path MoveAside(const fs::path& database) {
    const std::string stem = (database.parent_path() / database.stem()).string() + ".damaged-" + CompactStamp(Now());
    fs::path kept;
    for (int n = 1;; ++n) {
        kept = stem + (n > 1 ? "-" + std::to_string(n) : "") + database.extension().string();
        const bool taken = std::ranges::any_of(kStoreFileSuffixes, [&kept](const char* suffix) {
            std::error_code error;
            return fs::symlink_status(WithSuffix(kept, suffix), error).type() != fs::file_type::not_found;
        });
        if (!taken) break;
    }
    for (const char* suffix : kStoreFileSuffixes) {
        std::error_code error;
        if (fs::symlink_status(WithSuffix(database, suffix), error).type() == fs::file_type::not_found) continue;
        fs::rename(WithSuffix(database, suffix), WithSuffix(kept, suffix), error);
        if (error) RaiseStoreError(kCannotOpen, database, error.message());
    }
    return kept;
}

template <typename Action>
auto WithUserStore(Action&& action) {
    UserStoreSlot& slot = TheUserStoreSlot();
    const std::lock_guard<std::mutex> held(slot.lock);
    return action(CurrentUserStore(slot));
}

}  // namespace

void SettingsStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SettingsStore::SettingsStore(fs::path database) : path_(std::move(database)) {
    std::error_code error;
    fs::create_directories(path_.parent_path(), error);
    if (error) RaiseStoreError(kCannotOpen, path_, error.message());

    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db);
    if (opened != SQLITE_OK) RaiseStoreError(kCannotOpen, path_, db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));

    sqlite3_busy_handler(db, WaitWhileBusy, &busyDeadline_);
    // Processes that open a fresh store together all switch its journal and
    // create its table; each waits for the others.
    const auto execute = [db](const char* sql) {
        return RetriedWhileBusy([db, sql] { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); });
    };
    if (execute(kJournal) != SQLITE_OK || execute(kSynchronous) != SQLITE_OK || execute(kSchema) != SQLITE_OK) {
        RaiseStoreError(kCannotOpen, path_, sqlite3_errmsg(db));
    }

    const auto prepare = [db](const char* sql, std::unique_ptr<sqlite3_stmt, StatementFinalizer>& kept) {
        sqlite3_stmt* statement = nullptr;
        const int result = RetriedWhileBusy(
            [&] { return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr); });
        kept.reset(statement);
        return result == SQLITE_OK;
    };
    if (!prepare(kReadSql, read_) || !prepare(kWriteSql, write_))
        RaiseStoreError(kCannotOpen, path_, sqlite3_errmsg(db));
}

std::string SettingsStore::Read(std::string_view application, std::string_view section, std::string_view key) {
    StatementUse use(read_.get());
    if (!use.Bind(1, application) || !use.Bind(2, section) || !use.Bind(3, key)) {
        RaiseStoreError(kCannotAccess, path_, sqlite3_errmsg(db_.get()));
    }
    switch (use.Step()) {
        case SQLITE_ROW: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read_.get(), 0));
            // Read the length after the text: the conversion to text may change it.
            const int bytes = sqlite3_column_bytes(read_.get(), 0);
            return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
        }
        case SQLITE_DONE: return "";
        default: RaiseStoreError(kCannotAccess, path_, sqlite3_errmsg(db_.get()));
    }
}

void SettingsStore::Write(std::string_view application, std::string_view section, std::string_view key,
                          std::string_view value) {
    StatementUse use(write_.get());
    if (!use.Bind(1, application) || !use.Bind(2, section) || !use.Bind(3, key) || !use.Bind(4, value) ||
        use.Step() != SQLITE_DONE) {
        RaiseStoreError(kCannotAccess, path_, sqlite3_errmsg(db_.get()));
    }
}

fs::path UserSettingsPath() {
    // A relative XDG_CONFIG_HOME would name a different store in every
    // working folder; the XDG rules say to ignore it.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) RaiseStoreError(kCannotOpen, "settings.db", "HOME が設定されていません");
        base = fs::path(home) / ".config";
    }
    return base / "MirControl" / "settings.db";
}

std::string ReadUserSetting(std::string_view application, std::string_view section, std::string_view key) {
    return WithUserStore([&](SettingsStore& store) { return store.Read(application, section, key); });
}

void WriteUserSetting(std::string_view application, std::string_view section, std::string_view key,
                      std::string_view value) {
    WithUserStore([&](SettingsStore& store) { store.Write(application, section, key, value); });
}

std::optional<HealedStore> HealDamagedUserStore() {
    UserStoreSlot& slot = TheUserStoreSlot();
    const std::lock_guard<std::mutex> held(slot.lock);
    // No connection of this process may hold the store that is moved.
    AbandonInheritedConnection(slot);
    slot.store.reset();
    const fs::path database = CurrentSettingsPath();
    std::error_code error;
    fs::create_directories(database.parent_path(), error);
    if (error) RaiseStoreError(kCannotOpen, database, error.message());
    const FolderLock folder(database.parent_path());
    std::optional<HealedStore> healed;
    if (std::optional<std::string> damage = DamageOf(database)) {
        healed = HealedStore{database, MoveAside(database), std::move(*damage)};
    }
    slot.store = std::make_unique<SettingsStore>(database);
    slot.owner = getpid();
    return healed;
}

}  // namespace platform
