#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace common {

// File chores around the text files. Paths are full paths with "/" between
// folder and name. Missing files are no error here; other failures of the
// platform raise a TrappedError to the caller.

// Starts a listing of the files matching `wildcardPath` (folder + "/" +
// pattern with * and ?) in name order; the first name, "" when none.
std::string CFFIL11M(const std::string& wildcardPath);
// The next name of the listing started last, "" at its end.
std::string CFFIL12M();

// Replaces `base + extension` by `base + newExtension` in one rename, so the
// old file stays whole until the new one takes its place. False, and nothing
// changed, when `base + newExtension` does not exist.
bool CFFIL41M(const std::string& base, const std::string& newExtension, const std::string& extension);

// Gives an existing source the file name of `target` within the source's own
// folder, replacing a file of that name.
void CFFIL60M(const std::string& source, const std::string& target);

// Deletes through the name path + ".Del", so a leftover of an earlier run is
// removed by the same call.
void CFFIL70M(const std::string& path);

// CFFIL70M with the removal itself left to a thread of its own: the name is
// gone at once, but the kernel frees a file of megabytes only slowly, and the
// caller spends that time on its next work. Finish waits for the removals and
// raises the first failure as CFFIL70M would; the destructor waits as well,
// dropping a failure.
class DeferredRemovals {
public:
    DeferredRemovals() = default;
    ~DeferredRemovals();
    DeferredRemovals(const DeferredRemovals&) = delete;
    DeferredRemovals& operator=(const DeferredRemovals&) = delete;

    void Remove(const std::string& path);
    void Finish();

private:
    void RemoveQueued();
    void Stop();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::string> doomed_;
    bool started_ = false;
    bool alone_ = false;  // no thread could be had: each file goes as it is given
    bool stopping_ = false;
    std::optional<std::pair<std::string, std::error_code>> failure_;
    std::thread remover_;
};

// Copies when the source exists and the target does not; never overwrites.
void CopyFileIfAbsent(const std::string& source, const std::string& target);

}  // namespace common
