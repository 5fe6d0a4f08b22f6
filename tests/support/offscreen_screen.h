#pragma once
// A program started on the offscreen platform with a screen of a given size,
// and the size of the pictures it takes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "tests/support/file_bytes.h"

namespace testsupport {

// The QT_QPA_PLATFORM value of an offscreen screen of width x height pixels,
// described in a file written into `folder`.
inline std::string OffscreenScreen(const std::filesystem::path& folder, int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::filesystem::path file = folder / ("screen_" + size + ".json");
    WriteBytes(file, R"({"screens": [{"name": "screen)" + size + R"(", "x": 0, "y": 0, "width": )" +
                         std::to_string(width) + R"(, "height": )" + std::to_string(height) +
                         R"(, "logicalDpi": 96}]})");
    return "offscreen:configfile=" + file.string();
}

// Width and height of a PNG picture, from its header; 0 x 0 for what is no PNG.
inline std::pair<int, int> PngSize(const std::filesystem::path& png) {
    const std::string bytes = ReadBytes(png);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto number = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<int>(value);
    };
    return {number(16), number(20)};
}

}  // namespace testsupport
