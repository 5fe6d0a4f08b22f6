#pragma once
#include <string>
#include <vector>

namespace common {

// Text files that the user writes with an editor (a settings-group file, an
// industry source, the price-band table) may be in the CP932 of the data
// files or in UTF-8, as editors on Linux save them. Which one a file is in
// is platform::GuessEditedTextEncoding's rule; a file that reads as CP932
// without loss is taken for UTF-8 only when it carries the UTF-8 mark or
// cannot be CP932 text the program would have written.

// Reads such a file into its lines, like CFFIL20M, in the encoding it is in:
// - UTF-8 (the mark allowed): read as such and written back at once in CP932
//   with CR LF, so that every later reader and the program's own rewrites of
//   the file find the one code page of the data files; a character CP932
//   cannot hold becomes "?" and is logged;
// - CP932: read as it is;
// - neither: refused, with one warning in the error log and in a box that
//   names the file and its first line that is not CP932; false and no lines.
// The file must exist.
bool ReadHandEditedFile(const std::string& path, std::vector<std::string>& lines);

// The lines of such a file that the program only reads and never rewrites:
// UTF-8 (the mark allowed) as it is, else CP932 as CFFIL20M reads it, a byte
// that is not CP932 read as "?" and logged. The file must exist.
std::vector<std::string> ReadEditedFileLines(const std::string& path);

}  // namespace common
