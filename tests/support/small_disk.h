#pragma once
#include <sys/mount.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace testsupport {

// A small file system in memory (tmpfs) mounted over a folder, so that a
// test can make the folder really full or really read-only, which file
// permissions cannot do for root. Only a process that may mount (root) gets
// one: Over() gives none otherwise, and the test says it was skipped.
class SmallDisk {
public:
    // Mounts a tmpfs of `bytes` over `folder` (made when missing), hiding
    // what the folder held until the disk goes.
    static std::unique_ptr<SmallDisk> Over(const std::filesystem::path& folder, std::size_t bytes) {
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return nullptr;
        return std::unique_ptr<SmallDisk>(new SmallDisk(folder));
    }
    ~SmallDisk() { umount2(folder_.c_str(), MNT_DETACH); }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // No file of the disk may be written, made or removed from now on.
    void MakeReadOnly() const { mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr); }

    // Takes every byte left with a file of its own: the next write that
    // needs a block fails as on a full disk.
    void Fill() const {
        std::ofstream filler(folder_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

private:
    explicit SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path folder_;
};

}  // namespace testsupport
