/*
 * Reads the running program's path from the /proc/self/exe link and derives its folder and file
 * name from that path; a failed read raises a file error instead of returning an empty path.
 */
#include "platform/process/process_info.h"

#include <system_error>

#include <unistd.h>

#include "platform/files/file_system.h"
#include "platform/trapped_error.h"

namespace platform {

std::filesystem::path ExecutablePath() {
    const std::filesystem::path link = "/proc/self/exe";
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink(link, error);
    if (error) RaiseFileError(error_number::kPathNotFound, link, error, "ExecutablePath");
    return path;
}

std::filesystem::path ExecutableFolder() { return ExecutablePath().parent_path(); }

std::string ExecutableName() { return ExecutablePath().filename().string(); }

long ProcessId() { return static_cast<long>(getpid()); }

}  // namespace platform
