#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/text_file_io.h"
#include "common/logs/progress.h"

namespace common {

// Line arrays are vectors of lines without their line ends; the count is the
// size, and a read that finds no line leaves the vector empty. Readers replace
// the whole vector. Files are CP932 on disk and UTF-8 in memory.

// True when `path` is a file. Always records the path not found in
// State().missingFilePath (emptied first); with a label a missing file is also
// reported in the error log and in a critical box.
bool CFFIL10M(const std::string& path, const std::string& label);

// The file's bytes (ReadRegularFileBytes) at one opening of the file:
// nothing when there is nothing at the path, which is recorded as CFFIL10M
// records a missing file. A path that is there but is no readable file (a
// folder, a link loop) raises platform::UnreadableFile.
std::optional<FileBytes> ReadFileIfPresent(const std::string& path);

// Every line of the file. A missing file raises error 53 (76 when its folder
// is missing) to the caller.
void CFFIL20M(const std::string& path, std::vector<std::string>& lines);

// The lines of the file when it exists; true when there is at least one.
bool CFFIL21M(const std::string& path, std::vector<std::string>& lines);

// CFFIL21M for a file about to be replaced by what is read from it: a path
// that is there but is no readable file (a folder, a link loop, no
// permission) raises platform::UnreadableFile, as ReadFileIfPresent does,
// rather than reading as missing and being written over.
bool ReadLinesIfPresent(const std::string& path, std::vector<std::string>& lines);

// The whole contents as one text, line ends kept; true when not empty.
bool CFFIL23M(const std::string& path, std::string& text);

// CFFIL20M with the progress display refreshed about once per hundredth of
// `expectedCount`. The caller sets the final numerator.
void CFFIL25M(MSGRec& msg, long expectedCount, std::vector<std::string>& lines, const std::string& path);

// Upper bound of a line array: its size, 0 when it has no line.
long UpperBoundOrZero(const std::vector<std::string>& lines);

}  // namespace common
