// Scratch arrays from the process heap for element counts held in 64 bits.
#ifndef MEXGATE_SCRATCH_ARRAY_HPP
#define MEXGATE_SCRATCH_ARRAY_HPP

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

namespace mexgate {

// An uninitialised array of `count` elements, null for none; std::bad_alloc when it
// cannot be had, and when its size in bytes does not fit this platform's size_t (a
// 32-bit one), where the conversion would otherwise cut the count and give a block
// too short for the elements written to it.
template <class T>
std::unique_ptr<T[]> scratch_array(std::uint64_t count) {
    if (count == 0) return nullptr;
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    return std::unique_ptr<T[]>(new T[static_cast<std::size_t>(count)]);
}

}  // namespace mexgate

#endif
