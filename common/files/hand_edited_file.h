#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Text files that the user writes with an editor (a settings-group file, an
// industry source, the price-band table) may be in the CP932 of the data
// files or in UTF-8, as editors on Linux save them; which one a file is in is
// platform::GuessEditedTextEncoding's rule. Their lines may end in CR LF, LF
// or a lone CR, as editors save them.

// What a reader knows of the kind of file it reads.
struct EditedFileKind {
    // Far more than a file of the kind can hold: a larger one is refused
    // before a byte of it is read.
    std::uint64_t maxBytes = 0;
    // Whether the bytes are those the program itself last wrote to the file,
    // when it keeps that in mind: such a file is the program's CP932 and is
    // read as it was written, with no guess and no check.
    std::function<bool(std::string_view bytes)> writtenByProgram;
};

// What reading such a file gave.
struct EditedFile {
    enum class State { kRead, kMissing, kRefused };
    State state = State::kMissing;
    // The lines (kRead); a refused line is left empty, which every reader
    // passes over as blank.
    std::vector<std::string> lines;
    bool utf8 = false;          // read as UTF-8 (kRead)
    bool linesRefused = false;  // some line was refused (kRead)
    // What the user is told of a refused file or of refused lines, naming
    // the file (and the first refused line); the error log has it already.
    std::string warning;
};

// Reads the file whole:
// - nothing at the path: kMissing, no report;
// - a path that is there but gives no file to read (a folder, a link that
//   loops or leads nowhere, no permission, no regular file, larger than the
//   kind's most): kRefused, logged with the path and the reason;
// - bytes the program wrote: kRead as CP932;
// - otherwise by the encoding the bytes are in (UTF-8 with or without its
//   mark, or CP932); in neither, kRefused, logged with the path and the
//   first line that is not CP932. A line holding a character that no
//   Japanese text holds (platform::HoldsNoTextCharacter), as a file saved in
//   another encoding does, or one that CP932 cannot hold ("é", "™", an
//   emoji), which the data files could only keep as "?", is refused alone:
//   logged with the path and its line number.
// Reading never writes the file.
EditedFile ReadEditedFile(const std::string& path, const EditedFileKind& kind);

// The lines of a file's text: CR LF, LF and a lone CR each end a line, and
// a last line without a line end counts; no bytes give no line. The views
// point into `text`.
std::vector<std::string_view> EditedLines(std::string_view text);

}  // namespace common
