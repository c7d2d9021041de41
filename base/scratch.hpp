// Where the kernels take their scratch memory, free of host types. Two kinds:
//   ScratchArray  a fixed array from a ScratchAllocator: the caller's (a host's
//                 memory reaches a kernel as two functions) or the process heap's;
//   PageBlock     pages from the system that grow without copying what they hold
//                 (page_block.hpp), for scratch whose size is known only as it grows.
// Scratch that cannot be had throws std::bad_alloc (from the process or the system).
// The exception passes through the kernel, which releases every block it took.
#ifndef BASE_SCRATCH_HPP
#define BASE_SCRATCH_HPP

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "addressable.hpp"
#include "page_block.hpp"

namespace base {

// allocate returns a block of count * size bytes (a product that fits in size_t) and
// never returns null (it throws or ends the call instead); release takes back a block
// from allocate.
struct ScratchAllocator {
    void* (*allocate)(std::size_t count, std::size_t size);
    void (*release)(void* block);
};

// The process heap: operator new, uninitialised blocks, std::bad_alloc when a block
// cannot be had. Inline, so that the requests come from each plug-in's own code.
inline void* process_heap_allocate(std::size_t count, std::size_t size) {
    const std::size_t bytes = count * size;
    return ::operator new[](bytes);
}
inline void process_heap_release(void* block) { ::operator delete[](block); }
inline constexpr ScratchAllocator kProcessHeap{&process_heap_allocate, &process_heap_release};

// An array of `count` elements in one block from an allocator, zero-filled or not as
// the allocator's blocks are, released when it goes out of scope; null, and nothing
// asked of the allocator, for none. A count whose bytes no array can have here
// (addressable.hpp; on a 32-bit platform past 2 GiB) is std::bad_alloc, never a
// count cut short that would give a block too small for the elements written to it.
template <class T>
class ScratchArray {
public:
    ScratchArray(const ScratchAllocator& from, std::uint64_t count)
        : from_(&from),
          data_(count == 0 ? nullptr : static_cast<T*>(from.allocate(fitted(count), sizeof(T)))) {}
    ~ScratchArray() {
        if (data_) from_->release(data_);
    }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    void swap(ScratchArray& other) {
        std::swap(from_, other.from_);
        std::swap(data_, other.data_);
    }
    T* get() const { return data_; }
    T& operator[](std::size_t i) const { return data_[i]; }

private:
    static std::size_t fitted(std::uint64_t count) { return addressable_count(sizeof(T), count); }

    const ScratchAllocator* from_;
    T* data_;
};

}  // namespace base

#endif
