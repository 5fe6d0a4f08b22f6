/*
 * Creates and removes data-tree and work folders with std::filesystem. A failed create or remove
 * is raised as a platform file error naming the path. RemoveWorkFolder empties a folder file by
 * file before removing the folder itself.
 */
#include "common/files/folder_ops.h"

#include <filesystem>
#include <system_error>

#include "common/files/file_ops.h"
#include "common/state/procedure_guard.h"
#include "platform/files/file_system.h"
#include "platform/trapped_error.h"

namespace common {

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

void CFDIR11M(EnvRec& env) {
    FunctionIdGuard guard("CFDIR11M");
    // DataPath is created before the named folders, and each call creates one level only.
    CFDIR21M(env.DataPath, "", "", 16);
    for (const Folder f : {Folder::Chart, Folder::Keisen, Folder::Split, Folder::User, Folder::WebData,
                           Folder::DispData, Folder::Ctrl, Folder::Log, Folder::Temp}) {
        CFDIR21M(env.folder(f), "", "", 16);
    }
}

void CFDIR21M(const std::string& base, const std::string& namePart, const std::string&, int) {
    FunctionIdGuard guard("CFDIR21M");
    const std::string path = base + namePart;
    if (IsFolder(path)) return;
    std::error_code ec;
    // create_directory gives false for a path that already exists, so the second IsFolder lets a
    // folder made in the meantime pass.
    if (!fs::create_directory(path, ec) && !IsFolder(path)) {
        platform::RaiseFileError(platform::error_number::kPathNotFound, path, ec, "CFDIR21M");
    }
}

void CFDIRD0M(const std::string& base, const std::string& namePart, const std::string&, int) {
    FunctionIdGuard guard("CFDIRD0M");
    const std::string path = base + namePart;
    if (!IsFolder(path)) return;
    std::error_code ec;
    // fs::remove deletes only an empty folder, so a folder with anything left in it raises
    // kPathFileAccess.
    if (!fs::remove(path, ec)) {
        platform::RaiseFileError(platform::error_number::kPathFileAccess, path, ec, "CFDIRD0M");
    }
}

void RemoveWorkFolder(const std::string& folder) {
    for (const std::string& name : platform::ListMatching(folder, "*")) CFFIL70M(folder + "/" + name);
    CFDIRD0M(folder, "", "", 16);
}

}  // namespace common
