/*
 * Lists, renames, deletes and copies files. A listing is kept in the shared run state and handed
 * out one name at a time, so only one listing is live at once. Deletion renames a file to its
 * ".Del" name and removes that. DeferredRemovals does the rename at once and queues the removal
 * for a worker thread, which it starts on first use; it keeps the first failure for Finish.
 */
#include "common/files/file_ops.h"

#include <filesystem>
#include <system_error>

#include "common/files/text_file_io.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/files/file_system.h"

namespace common {

namespace {

namespace fs = std::filesystem;

std::string NextListed() {
    RunState& state = State();
    // Past the end, and before any listing was started, this gives "".
    if (state.listingNext >= state.listing.size()) return "";
    return state.listing[state.listingNext++];
}

}  // namespace

std::string CFFIL11M(const std::string& wildcardPath) {
    FunctionIdGuard guard("CFFIL11M");
    RunState& state = State();
    const fs::path path(wildcardPath);
    // A pattern with no folder is matched in the current folder. Starting a listing replaces any
    // listing still in progress.
    state.listing =
        platform::ListMatching(path.has_parent_path() ? path.parent_path() : fs::path("."), path.filename().string());
    state.listingNext = 0;
    return NextListed();
}

std::string CFFIL12M() {
    FunctionIdGuard guard("CFFIL12M");
    return NextListed();
}

bool CFFIL41M(const std::string& base, const std::string& newExtension, const std::string& extension) {
    FunctionIdGuard guard("CFFIL41M");
    const std::string fresh = base + newExtension;
    if (!platform::FileExists(fresh)) return false;
    // rename(2) over the old file: no moment without a file of that name.
    CFFIL60M(fresh, base + extension);
    return true;
}

void CFFIL60M(const std::string& source, const std::string& target) {
    FunctionIdGuard guard("CFFIL60M");
    if (!platform::FileExists(source)) return;
    // Only the target's file name is used: source "/d/a.txt" with target "x/b.txt" gives
    // "/d/b.txt".
    const fs::path renamed = fs::path(source).replace_filename(fs::path(target).filename());
    std::error_code error;
    fs::rename(source, renamed, error);
    if (error) RaiseFileFailure(error, renamed.string(), "CFFIL60M");
}

void CFFIL70M(const std::string& path) {
    FunctionIdGuard guard("CFFIL70M");
    const std::string doomed = path + ".Del";
    CFFIL60M(path, doomed);
    // This is reached even when `path` itself was missing, so a ".Del" left by an earlier
    // interrupted call is still removed.
    if (!platform::FileExists(doomed)) return;
    std::error_code error;
    fs::remove(doomed, error);
    if (error) RaiseFileFailure(error, doomed, "CFFIL70M");
}

DeferredRemovals::~DeferredRemovals() { Stop(); }

void DeferredRemovals::Remove(const std::string& path) {
    FunctionIdGuard guard("CFFIL70M");
    const std::string doomed = path + ".Del";
    CFFIL60M(path, doomed);
    if (!platform::FileExists(doomed)) return;
    bool start = false;
    {
        const std::lock_guard lock(mutex_);
        doomed_.push_back(doomed);
        start = !started_;
        started_ = true;
    }
    // Only the first Remove starts the thread. Later calls just queue the file and notify.
    if (start) {
        try {
            remover_ = std::thread([this] { RemoveQueued(); });
        } catch (const std::system_error&) {
            const std::lock_guard lock(mutex_);
            alone_ = true;
        }
    }
    queued_.notify_one();
    // Without a thread the file goes now, as CFFIL70M takes it.
    if (alone_) RemoveQueued();
}

void DeferredRemovals::RemoveQueued() {
    for (;;) {
        std::unique_lock lock(mutex_);
        // The thread wakes for a queued file, a stop or the thread-less mode. It returns only once
        // the queue is empty, so a stop still removes every file queued before it.
        queued_.wait(lock, [this] { return !doomed_.empty() || stopping_ || alone_; });
        if (doomed_.empty()) return;
        const std::string doomed = std::move(doomed_.front());
        doomed_.pop_front();
        lock.unlock();
        std::error_code error;
        fs::remove(doomed, error);
        if (!error) continue;
        const std::lock_guard failed(mutex_);
        // Only the first failure is kept, and later files are still tried.
        if (!failure_) failure_.emplace(doomed, error);
    }
}

void DeferredRemovals::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    if (remover_.joinable()) remover_.join();
}

void DeferredRemovals::Finish() {
    Stop();
    if (failure_) RaiseFileFailure(failure_->second, failure_->first, "CFFIL70M");
}

void CopyFileIfAbsent(const std::string& source, const std::string& target) {
    if (!platform::FileExists(source)) return;
    std::error_code error;
    // symlink_status counts a dangling link as an existing target, so it is not copied over.
    if (fs::exists(fs::symlink_status(target, error))) return;
    fs::copy_file(source, target, fs::copy_options::none, error);
    // A target that appeared meanwhile is kept as it is.
    if (!error || error == std::errc::file_exists) return;
    // A half copy would pass for the whole file from now on.
    std::error_code ignored;
    fs::remove(target, ignored);
    RaiseFileFailure(error, target, "CopyFileIfAbsent");
}

}  // namespace common
