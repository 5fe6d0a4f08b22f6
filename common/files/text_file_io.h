#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace common {

// The byte level shared by the text-file routines: CP932 with CR LF on disk,
// UTF-8 in memory, and every platform failure raised as a TrappedError
// (53 file not found, 76 path not found, 75 access, 61 disk full).

// Called with the number of lines done so far, before the next one.
using LineProgress = std::function<void(std::size_t linesDone)>;

// Lines between two progress refreshes: a hundredth of `count` rounded half to
// even, at least 1.
long LineProgressStep(long count);

// Raises the TrappedError of a failed operation on `path`.
[[noreturn]] void RaiseFileFailure(const std::error_code& error, const std::string& path, const char* source);

std::string ReadFileBytes(const std::string& path);
// The file's bytes appended to `bytes`, so that several files may be read
// into one text without a copy.
void ReadFileBytesInto(const std::string& path, std::string& bytes);

// A file's bytes in storage that is not cleared before they are read into it:
// clearing a series file's worth took a tenth of the time of parsing it.
class FileBytes {
public:
    std::string_view view() const { return {data_.get(), size_}; }

    // For the reader: room for `capacity` bytes, the first `keep` kept.
    void Reserve(std::size_t capacity, std::size_t keep);
    char* data() { return data_.get(); }
    std::size_t capacity() const { return capacity_; }
    void SetSize(std::size_t size) { size_ = size; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

// No limit to the bytes of a file that ReadRegularFileBytes reads.
inline constexpr std::uint64_t kAnySize = UINT64_MAX;

// ReadFileBytes of a regular file, for a caller that reads file after file,
// at the one opening of the file: nothing when there is nothing at `path`
// (platform::PathExists). Anything else that is no readable regular file of
// at most `maxBytes` bytes raises platform::UnreadableFile: a larger one is
// refused before a byte of it is read.
std::optional<FileBytes> ReadRegularFileBytes(const std::string& path, std::uint64_t maxBytes = kAnySize);

// A file that one writer appends to block after block, kept open between
// them. It is opened (created when missing) at the first block, so a writer
// that appends nothing leaves no file; a block whose write fails is cut off
// again, so the file only ever ends after a whole block.
class AppendingFile {
public:
    explicit AppendingFile(std::string path) : path_(std::move(path)) {}
    ~AppendingFile();
    AppendingFile(const AppendingFile&) = delete;
    AppendingFile& operator=(const AppendingFile&) = delete;

    void Append(std::string_view bytes);
    // Some file systems report a full disk only when the file is closed.
    void Close();
    const std::string& path() const { return path_; }

private:
    static constexpr const char* kSource = "AppendFileBytes";
    std::string path_;
    int fd_ = -1;
    off_t end_ = 0;
};

// Opens for appending (creating a missing file), writes, closes; a failed
// write takes the file back to its old length.
void AppendFileBytes(const std::string& path, std::string_view bytes);

// Cuts the file back to its whole lines: a line a killed writer left without
// its line end would otherwise run into the next line appended. Nothing to do
// when the file is missing or ends with a line end.
void CutToWholeLines(const std::string& path);

// Text of the file's bytes; invalid CP932 bytes read as "?" and are reported
// in one warning line naming `path`.
std::string DecodeText(std::string_view bytes, const std::string& path);

// The one warning line of DecodeText and DecodeLines for `count` bytes read
// as "?"; nothing for none. For readers that decode the lines themselves.
void ReportUnreadableBytes(std::size_t count, const std::string& path);

// Lines of the file's bytes. CR LF or a lone LF ends a line, and a last line
// without a line end counts; no bytes give no line.
std::vector<std::string> DecodeLines(std::string_view bytes, const std::string& path,
                                     const LineProgress& beforeLine = {});

// Each line followed by CR LF; a character CP932 cannot hold is written as
// "?" and reported in one warning line naming `path`.
std::string EncodeLines(std::span<const std::string> lines, const std::string& path,
                        const LineProgress& beforeLine = {});

}  // namespace common
