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
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/sanitizers.h"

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

// Where a block lands once the policy holds: a large one filled by the main
// thread, by another thread, or after the program already holds 100 MB; or
// the first small one the program takes.
enum class Filler { MainThread, OtherThread, AfterHundredMegabytes, FirstSmallBlock };

// Runs the policy and one block's fill in a child of its own (the policy is
// the whole process's); the child's exit: 0 huge pages allowed there, 1 not,
// 2 the kernel does not say.
int FillInChild(Filler filler) {
    constexpr int kUnknown = 2;
    const pid_t child = fork();
    if (child != 0) {
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    KeepFreedMemory();
    std::vector<void*> held;
    if (filler == Filler::AfterHundredMegabytes) {
        for (int m = 0; m < 100; ++m) {
            held.push_back(std::malloc(1 << 20));
            std::memset(held.back(), 1, 1 << 20);
        }
    }
    std::optional<bool> allowed;
    const std::size_t size = filler == Filler::FirstSmallBlock ? std::size_t{64} << 10 : std::size_t{8} << 20;
    const auto fill = [&allowed, size] {
        auto* block = static_cast<char*>(std::malloc(size));
        std::memset(block, 1, size);
        allowed = HugePagesAllowedAt(reinterpret_cast<std::uintptr_t>(block + size / 2));
        std::free(block);
    };
    if (filler == Filler::OtherThread) {
        std::thread(fill).join();
    } else {
        fill();
    }
    _exit(!allowed ? kUnknown : *allowed ? 0 : 1);
}

// A large list filled for the first time lands in heap memory that may take
// huge pages, so that it costs few faults, also where the system gives them
// only on request: whichever thread fills it, and also once the program's
// heap has grown well beyond its start. So do the first small blocks, which
// would otherwise come from the start of the heap before its first huge
// page's edge.
TEST(MemoryPolicy, HeapBlocksMayTakeHugePages) {
    MIR_SKIP_UNDER_SANITIZERS("their allocator takes the place of the one whose heap is measured");
    const std::string mode = HugePageMode();
    if (mode.empty() || mode.find("[never]") != std::string::npos) GTEST_SKIP() << "no huge pages here";
    for (const auto& [filler, name] :
         {std::pair{Filler::MainThread, "main thread"}, std::pair{Filler::OtherThread, "other thread"},
          std::pair{Filler::AfterHundredMegabytes, "after 100 MB"},
          std::pair{Filler::FirstSmallBlock, "first small block"}}) {
        const int result = FillInChild(filler);
        if (result == 2) GTEST_SKIP() << "the kernel does not say which mappings may take huge pages";
        EXPECT_EQ(result, 0) << name;
    }
}

}  // namespace
}  // namespace platform
