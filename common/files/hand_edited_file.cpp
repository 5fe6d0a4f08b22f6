#include "common/files/hand_edited_file.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/files/text_file_io.h"
#include "common/logs/logs.h"
#include "common/state/procedure_guard.h"
#include "common/state/run_state.h"
#include "platform/files/unreadable_file.h"
#include "platform/text/cp932.h"
#include "platform/text/edited_text_encoding.h"
#include "platform/text/utf8_text.h"

namespace common {

namespace {

void Warn(const std::string& text) {
    WriteErrorLog(State().errorLogOn, State().functionId, log_tag::kWarning, "00", text);
}

EditedFile Refused(std::string warning) {
    EditedFile file;
    file.state = EditedFile::State::kRefused;
    file.warning = std::move(warning);
    return file;
}

EditedFile Unreadable(const platform::UnreadableFile& error) {
    Warn("ファイルを読み込めませんでした。　" + error.path() + "　" + error.reason());
    return Refused("次のファイルを読み込めませんでした。　\r\n\r\n" + error.path() + "\r\n" + error.reason() +
                   "\r\n\r\nファイルを確認して下さい。　");
}

// The 1-based number of the first line holding a byte that is not CP932.
std::size_t FirstLineNotCp932(std::string_view bytes) {
    const std::vector<std::string_view> lines = EditedLines(bytes);
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        if (platform::FromCp932(lines[number - 1]).invalid > 0) return number;
    }
    return 0;
}

EditedFile InNeitherEncoding(const std::string& path, std::string_view bytes) {
    // A file marked as UTF-8 that is not is named at its first line, as the
    // mark is no CP932.
    const std::string where = path + "　" + std::to_string(FirstLineNotCp932(bytes)) + "行目";
    Warn("CP932 でも UTF-8 でもないファイルを読み込みませんでした。　" + where);
    return Refused(
        "次のファイルは文字コードが CP932（シフトJIS）でも UTF-8 でもないため、読み込みませんでした。　\r\n\r\n" +
        where + "\r\n\r\nCP932 または UTF-8 で保存し直してから再実行して下さい。　");
}

// Why a line is refused: it holds a character no Japanese text holds (a
// file saved in another encoding), or one CP932 cannot hold, which the
// program would store as "?" in its CP932 files.
enum class LineFault { kNone, kNoText, kNotCp932 };

LineFault FaultOf(std::string_view line) {
    if (platform::HoldsNoTextCharacter(line)) return LineFault::kNoText;
    return platform::ToCp932(line).unmappable > 0 ? LineFault::kNotCp932 : LineFault::kNone;
}

// The first character of the line that CP932 cannot hold.
std::string FirstNotCp932(std::string_view line) {
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t start = pos;
        char32_t ignored = 0;
        platform::NextCodePoint(line, pos, ignored);
        const std::string_view character = line.substr(start, pos - start);
        if (platform::ToCp932(character).unmappable > 0) return std::string(character);
    }
    return "";
}

// Empties every line that is refused, each logged; the warning names the
// first and why.
void RefuseForeignLines(const std::string& path, EditedFile& file) {
    std::size_t first = 0;
    LineFault firstFault = LineFault::kNone;
    std::string firstCharacter;
    std::size_t count = 0;
    for (std::size_t number = 1; number <= file.lines.size(); ++number) {
        std::string& line = file.lines[number - 1];
        const LineFault fault = FaultOf(line);
        if (fault == LineFault::kNone) continue;
        const std::string where = path + "　" + std::to_string(number) + "行目";
        // The log is CP932 too: only the box can show the character.
        Warn((fault == LineFault::kNoText ? "日本語の文書にない文字を含む行を読み込みませんでした。　"
                                          : "CP932 で表せない文字を含む行を読み込みませんでした。　") +
             where);
        if (count == 0 && fault == LineFault::kNotCp932) firstCharacter = FirstNotCp932(line);
        line.clear();
        if (count++ == 0) {
            first = number;
            firstFault = fault;
        }
    }
    if (count == 0) return;
    file.linesRefused = true;
    std::string where = path + "　" + std::to_string(first) + "行目";
    if (count > 1) where += "（他に" + std::to_string(count - 1) + "行）";
    file.warning = firstFault == LineFault::kNoText
                       ? "次のファイルには日本語の文書にない文字（私用領域の文字など）を含む行があるため、"
                         "その行を読み込みませんでした。　\r\n\r\n" +
                             where +
                             "\r\n\r\n文字コードを確認し、CP932（シフトJIS）または UTF-8 で保存し直して下さい。　"
                       : "次のファイルには CP932（シフトJIS）で表せない文字「" + firstCharacter +
                             "」を含む行があるため、その行を読み込みませんでした。　\r\n\r\n" + where +
                             "\r\n\r\nその文字を CP932 で表せる文字に置き換えて保存し直して下さい。　";
}

}  // namespace

std::vector<std::string_view> EditedLines(std::string_view text) {
    // No CP932 trail byte and no byte of a UTF-8 sequence is CR or LF.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    }
    return lines;
}

EditedFile ReadEditedFile(const std::string& path, const EditedFileKind& kind) {
    FunctionIdGuard guard("ReadEditedFile");
    std::optional<FileBytes> read;
    try {
        read = ReadRegularFileBytes(path, kind.maxBytes);
    } catch (const platform::UnreadableFile& error) {
        return Unreadable(error);
    }
    if (!read) return {};
    const std::string_view bytes = read->view();
    EditedFile file;
    file.state = EditedFile::State::kRead;
    // CP932 as the program writes it, or as the guess found it: every byte
    // reads as a character.
    const auto readCp932 = [&file, bytes] {
        for (const std::string_view line : EditedLines(bytes)) file.lines.push_back(platform::FromCp932(line).text);
    };
    if (kind.writtenByProgram && kind.writtenByProgram(bytes)) {
        readCp932();
        return file;
    }
    switch (platform::GuessEditedTextEncoding(bytes)) {
        case platform::EditedTextEncoding::kNeither: return InNeitherEncoding(path, bytes);
        case platform::EditedTextEncoding::kUtf8: {
            file.utf8 = true;
            std::string_view text = bytes;
            if (text.starts_with(platform::kUtf8Mark)) text.remove_prefix(platform::kUtf8Mark.size());
            for (const std::string_view line : EditedLines(text)) file.lines.emplace_back(line);
            break;
        }
        case platform::EditedTextEncoding::kCp932: readCp932(); break;
    }
    RefuseForeignLines(path, file);
    return file;
}

}  // namespace common
