// What a plug-in folder's tests/unaddressable_sizes.cpp gives the driver of
// unaddressable_sizes.cpp: calls of its kernel with sizes that no array can have on
// this platform, each given caller arrays of one page followed by a guard page.
#ifndef PROCESSORS_UNADDRESSABLE_SIZES_HPP
#define PROCESSORS_UNADDRESSABLE_SIZES_HPP

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "scratch.hpp"

namespace processors {

struct Case {
    const char* what;
    std::function<bool()> call;  // the kernel's result
};

// A zero-filled block of `bytes` that ends where an inaccessible page begins
// (up to 15 bytes before it, so that the block stays aligned for any type).
void* GuardedBlock(std::size_t bytes);

// One page of a caller's array, whatever its size claims to be.
void* GuardedPage();
template <class T>
T* CallerArray() {
    return static_cast<T*>(GuardedPage());
}

// Scratch from guarded blocks, never given back: each case's process ends after its call.
void* GuardedAllocate(std::size_t count, std::size_t size);
void Keep(void* block);
constexpr base::ScratchAllocator kGuarded{&GuardedAllocate, &Keep};

constexpr std::int32_t kMostInt = 0x7fffffff;

// Defined by each plug-in folder's tests/unaddressable_sizes.cpp: sizes just past the
// platform's largest object, sizes whose bytes wrap past the address space (a count
// cut short would be small), and the largest of each kind.
std::vector<Case> UnaddressableCases();

}  // namespace processors

#endif
