// Whether an array can exist on this platform, free of host types. A kernel checks
// the arrays it is given or takes before it reads or writes anything: sizes that
// no array can have (on a 32-bit platform, counts whose bytes pass 2 GiB) would
// otherwise be cut short to fit size_t, or index past every block there is.
#ifndef BASE_ADDRESSABLE_HPP
#define BASE_ADDRESSABLE_HPP

#include <cstddef>
#include <cstdint>
#include <new>

namespace base {

// The most bytes one array can take: the largest object that pointer arithmetic
// covers here (2^31 - 1 on a 32-bit platform, which no allocator exceeds either).
inline constexpr std::uint64_t kMostArrayBytes = PTRDIFF_MAX;

// The number of elements of an array of the dimensions given (integers, each 0 or
// more) when that many elements of `element_bytes` bytes fit kMostArrayBytes;
// std::bad_alloc otherwise. Computed without overflow whatever the dimensions; a
// negative one counts as too large.
template <class... Dimensions>
std::size_t addressable_count(std::size_t element_bytes, Dimensions... dimensions) {
    const std::uint64_t sides[] = {static_cast<std::uint64_t>(dimensions)...};
    for (const std::uint64_t side : sides) {
        if (side == 0) return 0;
    }
    const std::uint64_t most = kMostArrayBytes / element_bytes;
    std::uint64_t count = 1;
    for (const std::uint64_t side : sides) {
        if (side > most / count) throw std::bad_alloc();
        count *= side;
    }
    return static_cast<std::size_t>(count);
}

// addressable_count's refusal alone, for a kernel that has the count already.
template <class... Dimensions>
void require_addressable(std::size_t element_bytes, Dimensions... dimensions) {
    static_cast<void>(addressable_count(element_bytes, dimensions...));
}

}  // namespace base

#endif
