#pragma once

namespace platform {

// Has the allocator keep memory the program frees for its next use, instead
// of handing it back to the system at once and taking it again. A fresh page
// costs a fault, which is dear where the programs run under a hypervisor, and
// the long runs free and take the same few megabytes again for every company.
// The kept part of the heap is also offered huge pages, so that memory filled
// for the first time, a large list or chart, costs one fault per 2 MB; every
// thread allocates from that one heap.
// Called first thing in main, before anything is allocated.
void KeepFreedMemory();

}  // namespace platform
