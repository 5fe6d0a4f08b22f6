/*
 * Puts entries at a path that exist yet cannot be read as a file, for tests of the readers'
 * refusals, and makes sparse files of a given size.
 */
#include "tests/support/unreadable_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace testsupport {

std::vector<UnreadableCase> UnreadableCases() {
    return {
        {Unreadable::kFolder, "folder", "フォルダです"},
        {Unreadable::kLinkLoop, "link loop", "シンボリックリンクが循環しています"},
        {Unreadable::kDanglingLink, "dangling link", "シンボリックリンクのリンク先がありません"},
        {Unreadable::kFifo, "fifo", "通常のファイルではありません"},
    };
}

void MakeUnreadable(const std::filesystem::path& path, Unreadable kind) {
    namespace fs = std::filesystem;
    fs::create_directories(path.parent_path());
    switch (kind) {
        case Unreadable::kFolder: fs::create_directory(path); break;
        // A relative link to its own name resolves to itself, so following it loops.
        case Unreadable::kLinkLoop: fs::create_symlink(path.filename(), path); break;
        // The target is the name plus ".gone" in the same folder, which nothing creates.
        case Unreadable::kDanglingLink: fs::create_symlink(path.filename().string() + ".gone", path); break;
        case Unreadable::kFifo:
            if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path.string());
            break;
        case Unreadable::kNoPermission:
            std::ofstream(path) << "x\r\n";
            // The file gets its content first and only then loses every permission bit.
            fs::permissions(path, fs::perms::none);
            break;
    }
}

void MakeSparseFile(const std::filesystem::path& path, unsigned long long bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // ftruncate extends the empty file to the size without writing blocks; a failure to open or to
    // extend throws.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) throw std::runtime_error("sparse " + path.string());
    close(fd);
}

}  // namespace testsupport
