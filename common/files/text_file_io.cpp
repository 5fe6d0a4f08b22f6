#include "common/files/text_file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/logs/logs.h"
#include "common/logs/progress.h"
#include "common/state/run_state.h"
#include "platform/files/file_system.h"
#include "platform/files/unreadable_file.h"
#include "platform/numbers/integer_round.h"
#include "platform/text/cp932.h"
#include "platform/trapped_error.h"

namespace common {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLineEnd = "\r\n";
constexpr const char* kUnreadable = "CP932として読めないバイト";
constexpr const char* kUnwritable = "CP932で書けない文字";

[[noreturn]] void Fail(int error, const std::string& path, const char* source) {
    RaiseFileFailure(std::error_code(error, std::generic_category()), path, source);
}

// The file descriptor, or -1 with errno set.
int OpenFile(const std::string& path, int flags) {
    int fd = -1;
    do {
        fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Closes on every way out; a failing close is reported by Close().
class FileHandle {
public:
    FileHandle(const std::string& path, int flags, const char* source)
        : FileHandle(OpenFile(path, flags), path, source) {
        if (fd_ < 0) Fail(errno);
    }
    // Takes over the result of OpenFile.
    FileHandle(int fd, const std::string& path, const char* source) : path_(path), source_(source), fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fd() const { return fd_; }
    [[noreturn]] void Fail(int error) const { common::Fail(error, path_, source_); }

    // Some file systems report a full disk only when the file is closed.
    void Close() {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) Fail(errno);
    }

private:
    std::string path_;
    const char* source_;
    int fd_ = -1;
};

// Both readers of whole files fail under one name, as the one routine they are.
constexpr const char* kReadSource = "ReadFileBytes";

// No size at which a short read ends the file.
constexpr std::size_t kNoEnd = std::string::npos;

// A std::string or FileBytes as ReadToEnd grows it.
void Grow(std::string& buffer, std::size_t size) { buffer.resize(2 * size); }
void Grow(FileBytes& buffer, std::size_t size) { buffer.Reserve(2 * size, size); }
std::size_t Capacity(const std::string& buffer) { return buffer.size(); }
std::size_t Capacity(const FileBytes& buffer) { return buffer.capacity(); }

// Reads the open file from its start into `buffer` from `from` on, grown as
// needed, up to the read that finds its end: the size of the buffer's bytes
// then. The buffer reaches at least one byte past the file's end, to see
// it; a file that grows meanwhile is read on to its new end. A read that
// comes short just at `knownEnd` (a regular file's size) ends it too,
// saving the read that would find nothing.
template <class Buffer>
std::size_t ReadToEnd(FileHandle& file, std::size_t knownEnd, Buffer& buffer, std::size_t from) {
    std::size_t size = from;
    for (;;) {
        if (size == Capacity(buffer)) Grow(buffer, size);
        const std::size_t wanted = Capacity(buffer) - size;
        const ssize_t got = read(file.fd(), buffer.data() + size, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) file.Fail(errno);
        size += static_cast<std::size_t>(got);
        if (got == 0 || (size == knownEnd && static_cast<std::size_t>(got) < wanted)) return size;
    }
}

// The open file's size; `info` holds the rest of its status.
std::size_t SizeOf(const FileHandle& file, struct stat& info) {
    if (fstat(file.fd(), &info) != 0) file.Fail(errno);
    return static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
}

void ReportSubstitutions(std::size_t count, const std::string& what, const std::string& path) {
    if (count == 0) return;
    WriteErrorLog(State().errorLogOn, State().functionId, log_tag::kWarning, "00",
                  what + "を「?」にしました（" + std::to_string(count) + "件）：" + path);
}

}  // namespace

long LineProgressStep(long count) { return AtLeastOne(platform::ToLong(static_cast<double>(count) / 100.0)); }

void RaiseFileFailure(const std::error_code& error, const std::string& path, const char* source) {
    long number = platform::error_number::kPathFileAccess;
    if (error == std::errc::no_space_on_device || error == std::errc::file_too_large || error.value() == EDQUOT) {
        number = platform::error_number::kDiskFull;
    } else if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
        // The file alone missing is "file not found"; a missing folder on the way is "path not found".
        std::error_code ignored;
        const fs::path parent = fs::path(path).parent_path();
        number = parent.empty() || fs::is_directory(parent, ignored) ? platform::error_number::kFileNotFound
                                                                     : platform::error_number::kPathNotFound;
    }
    platform::RaiseFileError(number, path, error, source);
}

std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    ReadFileBytesInto(path, bytes);
    return bytes;
}

void ReadFileBytesInto(const std::string& path, std::string& bytes) {
    FileHandle file(path, O_RDONLY, kReadSource);
    struct stat info {};
    const std::size_t from = bytes.size();
    bytes.resize(from + SizeOf(file, info) + 1);
    bytes.resize(ReadToEnd(file, kNoEnd, bytes, from));
    file.Close();
}

void FileBytes::Reserve(std::size_t capacity, std::size_t keep) {
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (keep > 0) std::memcpy(grown.get(), data_.get(), keep);
    data_ = std::move(grown);
    capacity_ = capacity;
}

std::optional<FileBytes> ReadRegularFileBytes(const std::string& path, std::uint64_t maxBytes) {
    // Opened without waiting, so that a FIFO in its place is refused at once
    // instead of waiting for a writer.
    const int fd = OpenFile(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (!platform::PathExists(path)) return std::nullopt;
        // A process out of descriptors fails on any file, as ReadFileBytes does.
        if (error == EMFILE || error == ENFILE) {
            RaiseFileFailure(std::error_code(error, std::generic_category()), path, kReadSource);
        }
        platform::RaiseUnreadable(path, error, kReadSource);
    }
    FileHandle file(fd, path, kReadSource);
    struct stat info {};
    const std::size_t size = SizeOf(file, info);
    if (S_ISDIR(info.st_mode)) platform::RaiseUnreadable(path, EISDIR, kReadSource);
    if (!S_ISREG(info.st_mode)) throw platform::UnreadableFile(path, "通常のファイルではありません", kReadSource);
    if (size > maxBytes) throw platform::UnreadableFile(path, platform::TooLargeReason(size, maxBytes), kReadSource);
    FileBytes bytes;
    bytes.Reserve(size + 1, 0);
    bytes.SetSize(ReadToEnd(file, size, bytes, 0));
    file.Close();
    return bytes;
}

void CutToWholeLines(const std::string& path) {
    if (!platform::FileExists(path)) return;
    const std::string bytes = ReadFileBytes(path);
    const std::size_t whole = bytes.rfind('\n') + 1;  // nothing without a line end
    if (whole != bytes.size()) platform::AtomicReplace(path, bytes.substr(0, whole));
}

AppendingFile::~AppendingFile() {
    if (fd_ >= 0) close(fd_);
}

void AppendingFile::Append(std::string_view bytes) {
    if (fd_ < 0) {
        fd_ = OpenFile(path_, O_WRONLY | O_CREAT | O_APPEND);
        if (fd_ < 0) Fail(errno, path_, kSource);
        struct stat before {};
        if (fstat(fd_, &before) != 0) Fail(errno, path_, kSource);
        end_ = before.st_size;
    }
    const std::size_t size = bytes.size();
    while (!bytes.empty()) {
        const ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            // A cut-off line would later read as a whole one: the file goes back to its old end.
            const int error = errno;
            static_cast<void>(ftruncate(fd_, end_));
            Fail(error, path_, kSource);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    end_ += static_cast<off_t>(size);
}

void AppendingFile::Close() {
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && close(fd) != 0) Fail(errno, path_, kSource);
}

void AppendFileBytes(const std::string& path, std::string_view bytes) {
    AppendingFile file(path);
    file.Append(bytes);
    file.Close();
}

void ReportUnreadableBytes(std::size_t count, const std::string& path) {
    ReportSubstitutions(count, kUnreadable, path);
}

std::string DecodeText(std::string_view bytes, const std::string& path) {
    platform::DecodeResult decoded = platform::FromCp932(bytes);
    ReportSubstitutions(decoded.invalid, kUnreadable, path);
    return std::move(decoded.text);
}

std::vector<std::string> DecodeLines(std::string_view bytes, const std::string& path, const LineProgress& beforeLine) {
    // No CP932 trail byte is LF, so the raw bytes can be cut into lines before decoding.
    std::vector<std::string> lines;
    std::size_t invalid = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (beforeLine) beforeLine(lines.size());
        const std::size_t lf = bytes.find('\n', pos);
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        std::string_view raw = bytes.substr(pos, end - pos);
        if (raw.ends_with('\r')) raw.remove_suffix(1);
        platform::DecodeResult decoded = platform::FromCp932(raw);
        invalid += decoded.invalid;
        lines.push_back(std::move(decoded.text));
        pos = end + 1;
    }
    ReportSubstitutions(invalid, kUnreadable, path);
    return lines;
}

std::string EncodeLines(std::span<const std::string> lines, const std::string& path, const LineProgress& beforeLine) {
    // CP932 never takes more bytes than UTF-8: the whole file fits at once.
    std::size_t most = 0;
    for (const std::string& line : lines) most += line.size() + kLineEnd.size();
    std::string bytes;
    bytes.reserve(most);
    std::size_t unmappable = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (beforeLine) beforeLine(i);
        unmappable += platform::AppendCp932(lines[i], bytes);
        bytes += kLineEnd;
    }
    ReportSubstitutions(unmappable, kUnwritable, path);
    return bytes;
}

}  // namespace common
