/*
 * Copies bytes to the very end of a run of readable pages, directly followed by one page mapped
 * with no access. It maps whole pages plus one extra, revokes access to that extra page, and
 * places the copy so it ends exactly where the guard begins. The destructor unmaps the whole
 * region.
 */
#include "tests/support/guarded_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testsupport {

GuardedBytes::GuardedBytes(std::string_view bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds the size up to whole pages. With 4096-byte pages, 5000 bytes gives 8192 readable and
    // 12288 mapped. Empty input gives 0 readable, leaving an empty view that sits right at the
    // guard.
    const std::size_t readable = (bytes.size() + page - 1) / page * page;
    length_ = readable + page;
    region_ = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region_ == MAP_FAILED) throw std::runtime_error("mmap of the guarded bytes failed");
    char* const guard = static_cast<char*>(region_) + readable;
    if (mprotect(guard, page, PROT_NONE) != 0) {
        munmap(region_, length_);
        throw std::runtime_error("mprotect of the guard page failed");
    }
    char* const start = guard - bytes.size();
    if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
    view_ = std::string_view(start, bytes.size());
}

GuardedBytes::~GuardedBytes() { munmap(region_, length_); }

}  // namespace testsupport
