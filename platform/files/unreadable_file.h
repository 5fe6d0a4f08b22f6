#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/trapped_error.h"

namespace platform {

// A path that is there but gives no file to read: a folder, a link that
// loops or leads nowhere, a file the program may not read, something that is
// no regular file, or a file far larger than its kind can be. Unlike a path
// that is not there at all, it is never taken for a missing file: error 75,
// whose description names the path and the reason, which a caller may also
// show on its own.
class UnreadableFile : public TrappedError {
public:
    UnreadableFile(std::string path, std::string reason, const std::string& source);

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// True when there is anything at `path`, a link that leads nowhere included;
// false only when the path does not exist.
bool PathExists(const std::filesystem::path& path);

// Why an operation on a file failed, in words the user reads.
std::string FileErrorReason(std::error_code error);

// The reason of a file larger than `limit` bytes, its kind's most.
std::string TooLargeReason(std::uint64_t size, std::uint64_t limit);

// Raises UnreadableFile for `path`, which is there but cannot be read as a
// file for `error` (from opening it, or EISDIR for a folder).
[[noreturn]] void RaiseUnreadable(const std::filesystem::path& path, int error, const std::string& source);

}  // namespace platform
