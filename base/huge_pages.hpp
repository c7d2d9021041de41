// Advice that a large scratch array be backed by huge pages, free of host types:
// a kernel that reads such an array at scattered places misses the TLB on most
// of those reads with base pages.
#ifndef BASE_HUGE_PAGES_HPP
#define BASE_HUGE_PAGES_HPP

#include <cstddef>
#include <cstdint>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#endif

namespace base {

// Asks for huge pages (2 MiB blocks where the base page is 4 KiB) on the blocks
// wholly inside [p, p + bytes); to be called before anything is written there.
// Advice only: it commits nothing, and where the system has no such advice it
// does nothing. Where a huge page is larger (kernels with 64 KiB base pages: 512 MiB
// on arm64), the advised range still holds every one that fits wholly inside it,
// and the system makes huge pages of those alone.
inline void advise_huge_pages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kBlock = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t begin = (start + kBlock - 1) / kBlock * kBlock;
    const std::uintptr_t end = (start + bytes) / kBlock * kBlock;
    // The address from p, not from the integer, so that p's provenance stays.
    if (begin < end) madvise(static_cast<char*>(p) + (begin - start), end - begin, MADV_HUGEPAGE);
#else
    static_cast<void>(p);
    static_cast<void>(bytes);
#endif
}

}  // namespace base

#endif
