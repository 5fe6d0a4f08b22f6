#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// What can stand at a path where a file is read that is there but is no
// file to read.
enum class Unreadable { kFolder, kLinkLoop, kDanglingLink, kFifo, kNoPermission };

struct UnreadableCase {
    Unreadable kind;
    const char* name;
    const char* reason;  // as the refusal names it
};

// Every kind that is unreadable for root too, with the reason the readers
// give: root reads any file whatever its permissions, so kNoPermission is
// tried on its own, by a test that skips itself as root.
std::vector<UnreadableCase> UnreadableCases();

// Puts `kind` at `path` (replacing nothing: the path must be free).
void MakeUnreadable(const std::filesystem::path& path, Unreadable kind);

// A sparse file of `bytes` at `path`, taking no room on the disk.
void MakeSparseFile(const std::filesystem::path& path, unsigned long long bytes);

}  // namespace testsupport
