/*
 * Reads the last-modified time of a file, and of a numbered data file whose path is built by the
 * same rules as BuildDataFilePath.
 */
#include "common/files/file_dates.h"

#include <optional>
#include <system_error>

#include "common/files/file_registry.h"
#include "common/files/text_file_read.h"
#include "common/state/procedure_guard.h"
#include "platform/files/file_system.h"
#include "platform/text/utf8_text.h"
#include "platform/trapped_error.h"

namespace common {

platform::DateTime CFILUD0M(const std::string& path) {
    FunctionIdGuard guard("CFILUD0M");
    const std::optional<platform::DateTime> modified = platform::FileModifiedTime(path);
    // A missing file raises a file-not-found error rather than returning a default time.
    if (!modified) {
        platform::RaiseFileError(platform::error_number::kFileNotFound, path,
                                 std::make_error_code(std::errc::no_such_file_or_directory), "CFILUD0M");
    }
    return *modified;
}

bool GetDataFileDate(long fileNumber, long processNumber, long sequence, const std::string& namePart,
                     const std::string& extension, platform::DateTime& dateTime, EnvRec& env) {
    const std::string trimmed = platform::TrimBlanks(extension);
    const std::string path = CFFIL02M(
        {fileNumber, processNumber, sequence, namePart, trimmed.empty() ? CFFIL03M(fileNumber) : trimmed}, env);
    // A file removed between this check and the read below makes CFILUD0M raise instead of this
    // call returning false.
    if (!CFFIL10M(path, "")) return false;
    dateTime = CFILUD0M(path);
    return true;
}

}  // namespace common
