#include "platform/files/unreadable_file.h"

#include <cerrno>
#include <utility>

#include <sys/stat.h>

namespace platform {

UnreadableFile::UnreadableFile(std::string path, std::string reason, const std::string& source)
    : TrappedError(error_number::kPathFileAccess,
                   StandardErrorDescription(error_number::kPathFileAccess) + " (" + path + ": " + reason + ")", source),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

bool PathExists(const std::filesystem::path& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0) return true;
    // A folder on the way that is missing, or is a file, leaves no such path.
    return errno != ENOENT && errno != ENOTDIR;
}

std::string FileErrorReason(std::error_code error) {
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        switch (error.value()) {
            case EISDIR: return "フォルダです";
            case ELOOP: return "シンボリックリンクが循環しています";
            case ENOENT: return "ファイルまたはフォルダがありません";
            case ENOTDIR: return "途中のフォルダがフォルダではありません";
            case EACCES:
            case EPERM: return "アクセスする権限がありません";
            case ENOSPC:
            case EDQUOT: return "ディスクの空き容量が不足しています";
            case EFBIG: return "ファイルが大き過ぎます";
            case EROFS: return "書き込めない場所です";
            default: break;
        }
    }
    return error.message();
}

std::string TooLargeReason(std::uint64_t size, std::uint64_t limit) {
    return "大き過ぎます（" + std::to_string(size) + "バイト。このファイルは" + std::to_string(limit) +
           "バイトまでです）";
}

void RaiseUnreadable(const std::filesystem::path& path, int error, const std::string& source) {
    // Opening follows links: one that leads nowhere says the file is missing,
    // which it is not, as the link itself is there.
    const std::string reason = error == ENOENT ? "シンボリックリンクのリンク先がありません"
                                               : FileErrorReason({error, std::generic_category()});
    throw UnreadableFile(path.string(), reason, source);
}

}  // namespace platform
