// Scratch memory taken from the system in pages: blocks that grow without
// copying a byte of what they hold. The one place of the kernels' layer that
// maps memory.
#ifndef BASE_PAGE_BLOCK_HPP
#define BASE_PAGE_BLOCK_HPP

#include <cstddef>

namespace base {

// Zero-filled memory in whole pages that can grow and keeps its contents when it
// does. Only what has been asked for takes address space and commit charge
// (where a system reserves first, it reserves up to the limit given); pages
// become resident when first written. Growing copies nothing:
//   Linux    the mapping is enlarged in place or its pages moved (mremap);
//   macOS    the pages are moved into a larger region (mach_vm_remap);
//   Windows  the block lies at the start of a reservation of up to `limit`
//            bytes (smaller when the system refuses that much), and growing
//            commits more of it.
// Growing may move the block (Linux, macOS): data() is then a new address.
class PageBlock {
public:
    // Throws std::bad_alloc when the memory cannot be had.
    PageBlock(std::size_t bytes, std::size_t limit);
    ~PageBlock();
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;

    void* data() const { return base_; }
    std::size_t size() const { return size_; }

    // To `bytes` (more than size(), at most the limit) rounded up to whole pages.
    // Throws std::bad_alloc, leaving the block as it was, when the memory cannot
    // be had.
    void grow(std::size_t bytes);

private:
    void* base_;
    std::size_t size_;      // bytes in use, a whole number of pages
    std::size_t reserved_;  // address space held for growth in place (Windows), else size_
};

}  // namespace base

#endif
