// Transparent huge pages for a large block that is about to be written whole.
// Free of host types.
#ifndef MEXGATE_HUGE_PAGES_HPP
#define MEXGATE_HUGE_PAGES_HPP

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace mexgate {

// Asks the system to back the 2 MiB blocks wholly inside [p, p + bytes) with
// huge pages, before anything is written there: a block then written whole
// takes one page fault per 2 MiB instead of one per 4 KiB. Advice only: it
// commits nothing, and where the system has no such advice it does nothing.
inline void advise_huge_pages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    // The address from p, not from the integer, so that p's provenance stays.
    if (first < last) madvise(static_cast<char*>(p) + (first - start), last - first, MADV_HUGEPAGE);
#else
    static_cast<void>(p);
    static_cast<void>(bytes);
#endif
}

}  // namespace mexgate

#endif
