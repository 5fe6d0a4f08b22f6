#include "platform/process/memory_policy.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Whether the mapping of this process that holds `address` may take huge
// pages, as /proc/self/smaps reports it; nothing where it does not say.
std::optional<bool> HugePagesAllowedAt(std::uintptr_t address) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= address && address < to;
        } else if (inside && line.starts_with("THPeligible:")) {
            return line.find('1') != std::string::npos;
        }
    }
    return std::nullopt;
}

std::string HugePageMode() {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(file, text);
    return text;
}

// A large list filled for the first time lands in heap memory that may take
// huge pages, so that it costs few faults, also where the system gives them
// only on request.
TEST(MemoryPolicy, HeapBlocksMayTakeHugePages) {
    constexpr int kUnknown = 2;
    const std::string mode = HugePageMode();
    if (mode.empty() || mode.find("[never]") != std::string::npos) GTEST_SKIP() << "no huge pages here";
    // In a child of its own: the policy is the whole process's.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeepFreedMemory();
        auto* block = static_cast<char*>(std::malloc(8 << 20));
        std::memset(block, 1, 8 << 20);
        const std::optional<bool> allowed = HugePagesAllowedAt(reinterpret_cast<std::uintptr_t>(block + (4 << 20)));
        std::free(block);
        _exit(!allowed ? kUnknown : *allowed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kUnknown) GTEST_SKIP() << "the kernel does not say which mappings may take huge pages";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace platform
