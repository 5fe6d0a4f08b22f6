#include "platform/process/memory_policy.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// Up to this much free memory at the top of the heap stays with the process,
// and the heap is first grown by as much: a judgement run's parent peaks at
// some 120 MB, and every page it touches beyond the part offered huge pages
// costs a fault of its own, a few thousand of them a run.
constexpr std::size_t kKeptBytes = std::size_t{256} << 20;
// Blocks below this size come from the heap, so their pages are reused; the
// allocator's own limit for it is 32 MB.
constexpr std::size_t kHeapBlockLimit = std::size_t{32} << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// The block that takes up the head of the heap (SkipHeapHead), held for the
// process's life where the compiler must store it: a block that nothing
// reads could be left out of the program altogether.
void* volatile skippedHeapHead = nullptr;

// The heap begins where the system put it, rarely on a huge page's edge,
// and the part before the first edge can only ever take small pages. The
// next blocks would come from there, a fault for every 4 KB of them: the
// first megabyte or so that a child of a split run allocates, its list of
// companies, cost some two hundred faults. A block that is never used nor
// freed takes that part up, so that the next blocks come from the part
// offered huge pages; only its first page is ever touched.
void SkipHeapHead(std::uintptr_t heapEnd, std::uintptr_t firstEdge) {
    // The allocator's smallest block, and what it adds to a request.
    constexpr std::uintptr_t kSmallestBlock = 32;
    constexpr std::uintptr_t kBlockHeader = 8;
    const std::uintptr_t topStart = heapEnd - mallinfo2().keepcost;
    if (topStart >= firstEdge || firstEdge - topStart < kSmallestBlock) return;
    skippedHeapHead = std::malloc(firstEdge - topStart - kBlockHeader);
}

// Grows the heap at once by the kept amount and asks for huge pages there:
// a list or a chart filled for the first time then takes one fault per 2 MB
// instead of one per 4 KB, which under a hypervisor is a third or more of a
// large list's first fill. Where the system gives no huge pages, the request
// is refused and nothing changes.
void AdviseHugePagesForHeap() {
    mallopt(M_TOP_PAD, static_cast<int>(kKeptBytes));
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // A block larger than the free top of the heap makes the allocator grow
    // it, by the block and the pad; freed, it stays as the kept top. Held
    // where the compiler must store it, as a block freed unread could be
    // left out of the program with the growth it is taken for.
    void* volatile block = std::malloc(mallinfo2().keepcost + 4096);
    if (block == nullptr) return;
    std::free(block);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1);
    if (after <= start) return;
    static_cast<void>(madvise(reinterpret_cast<void*>(start), after - start, MADV_HUGEPAGE));
    SkipHeapHead(after, start);
}

}  // namespace

void KeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptBytes));
    // Threads allocate from the one heap too: an arena of their own would
    // lie outside the memory offered huge pages and be handed back to the
    // system when its blocks are freed, to be faulted in again next time.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockLimit));
    AdviseHugePagesForHeap();
}

}  // namespace platform
