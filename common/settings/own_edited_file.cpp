#include "common/settings/own_edited_file.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "common/files/text_file_io.h"
#include "common/settings/settings.h"
#include "common/state/procedure_guard.h"
#include "platform/files/file_system.h"

namespace common {

namespace {

std::string MemoryPath(const std::string& path) {
    return SettingKeyPath("WrittenFile", std::filesystem::path(path).filename().string());
}

// The size and a 64-bit FNV-1a digest of the bytes: an edit that keeps both
// is beyond any editor's chance.
std::string Fingerprint(std::string_view bytes) {
    std::uint64_t digest = 0xCBF29CE484222325ULL;
    for (const char c : bytes) {
        digest ^= static_cast<unsigned char>(c);
        digest *= 0x100000001B3ULL;
    }
    std::string text = std::to_string(bytes.size()) + " ";
    for (int shift = 60; shift >= 0; shift -= 4) text += "0123456789ABCDEF"[(digest >> shift) & 0x0F];
    return text;
}

// Whether `bytes` are what the program last wrote to the file at `path`.
bool IsAsWritten(const std::string& path, std::string_view bytes) {
    return ReadSetting(MemoryPath(path)) == Fingerprint(bytes);
}

}  // namespace

EditedFile ReadOwnEditedFile(const std::string& path, std::uint64_t maxBytes) {
    return ReadEditedFile(path, {maxBytes, [&path](std::string_view bytes) { return IsAsWritten(path, bytes); }});
}

void WriteOwnEditedFile(std::span<const std::string> lines, const std::string& path) {
    FunctionIdGuard guard("CFFIL30M");
    const std::string bytes = EncodeLines(lines, path);
    platform::AtomicReplace(path, bytes);
    WriteSetting(MemoryPath(path), Fingerprint(bytes));
}

void RememberOwnWrite(const std::string& path) { WriteSetting(MemoryPath(path), Fingerprint(ReadFileBytes(path))); }

}  // namespace common
