// Scratch memory from the process heap, for running the kernel without a host.
#ifndef PATHMAP_TESTS_HEAP_SCRATCH_HPP
#define PATHMAP_TESTS_HEAP_SCRATCH_HPP

#include <cstdlib>
#include <new>

#include "path_map.hpp"

inline void* HeapAllocate(std::size_t count, std::size_t size) {
    void* block = std::calloc(count ? count : 1, size ? size : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

inline void HeapRelease(void* block) { std::free(block); }

inline constexpr base::ScratchAllocator kHeapScratch{&HeapAllocate, &HeapRelease};

#endif
