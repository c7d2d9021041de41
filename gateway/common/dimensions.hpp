// The one rule for array sizes on the 32-bit host interface, applied wherever a
// host's 64-bit dimension vector is narrowed to it: by both Octave flavours
// (gateway/octave_mex, gateway/octave_oct) and by the test host's stand-in libmx. A dimension above
// 2^31-1 cannot be passed on, so the array is refused (never truncated), whether or not it has
// elements. Free of host types, like failure.hpp.
#ifndef GATEWAY_DIMENSIONS_HPP
#define GATEWAY_DIMENSIONS_HPP

#include <climits>
#include <cstddef>

#include "failure.hpp"

namespace gateway {

// The refusal of a dimension beyond the 32-bit interface (tests/robustness/too_large.m
// reads it from here).
inline constexpr Failure kTooLarge{"tooLarge",
                                   "Array dimensions exceed the 32-bit host interface."};

// Refuses (tooLarge) a dimension vector that the 32-bit interface cannot hold.
template <class Size>
void require_32_bit_dimensions(const Size* dims, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (dims[i] > static_cast<Size>(INT_MAX)) {
            fail(kTooLarge);
        }
    }
}

}  // namespace gateway

#endif
