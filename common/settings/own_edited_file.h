#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "common/files/hand_edited_file.h"

namespace common {

// Files that the program writes and the user may edit too: the settings-group
// files, and an industry source once the program has merged a collection
// into it. A text valid both as CP932 and as
// UTF-8 cannot tell by itself which one it is in, so what the program last
// wrote to such a file is kept in mind outside it, in the settings store
// (section "WrittenFile", the file's name as key): its size and a digest of
// its bytes. A file that still holds just those bytes is read as it was
// written; only a file edited since has its encoding guessed.

// ReadEditedFile with what the program last wrote known. The file is left as
// it is: a file read as UTF-8 goes on being read so until the program writes
// it (WriteOwnEditedFile).
EditedFile ReadOwnEditedFile(const std::string& path, std::uint64_t maxBytes);

// Replaces the file with the lines, as CFFIL30M does, and keeps in mind what
// was written.
void WriteOwnEditedFile(std::span<const std::string> lines, const std::string& path);

// Keeps in mind that the file at `path` holds what the program has just
// written to it in CP932 by a writer of its own (a master recovery).
void RememberOwnWrite(const std::string& path);

}  // namespace common
