#pragma once
#include <cstddef>
#include <string_view>

namespace testsupport {

// A copy of some bytes whose last byte ends a page and whose next page may
// not be read: a reader that looks even one byte past the end faults at
// once, in any build, not only under AddressSanitizer.
class GuardedBytes {
public:
    explicit GuardedBytes(std::string_view bytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    std::string_view view() const { return view_; }

private:
    void* region_ = nullptr;
    std::size_t length_ = 0;
    std::string_view view_;
};

}  // namespace testsupport
