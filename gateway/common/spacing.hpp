// The spacing argument of the distance plug-ins: an element's size along the
// three dimensions of a volume, from one double for all or one each.
#ifndef GATEWAY_SPACING_HPP
#define GATEWAY_SPACING_HPP

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gateway.hpp"
#include "mex.h"

namespace gateway {

// A real, full double array of 1 or 3 elements.
inline constexpr auto kSpacing =
    InputRule("badSpacing")
        .of_classes(class_set(mxDOUBLE_CLASS), "The spacing must be of class double.")
        .real("The spacing must be real.")
        .full("The spacing must not be sparse.");

// The largest spacing over the smallest: below it, no square of a distance in
// either transform's arithmetic overflows, however long the volume.
inline constexpr double kWidestSpacingRatio = 1e100;

// The element's size along the three dimensions, from one value for all or one
// each; refuses (badSpacing) any that is not positive and finite, and spacings
// too far apart.
inline void spacing_from(const mxArray* input, double (&spacing)[3]) {
    require(input, kSpacing);
    const std::uint64_t count = element_count(input);
    if (count != 1 && count != 3) fail("badSpacing", "The spacing must have 1 or 3 elements.");
    const double* values = input_elements<double>(input);
    for (int x = 0; x < 3; ++x) spacing[x] = values[count == 3 ? x : 0];
    for (const double s : spacing) {
        if (!(s > 0.0 && std::isfinite(s))) {
            fail("badSpacing", "The spacing must be positive and finite.");
        }
    }
    const auto [finest, coarsest] = std::minmax({spacing[0], spacing[1], spacing[2]});
    if (!(coarsest < kWidestSpacingRatio * finest)) {
        fail("badSpacing", "The spacings must lie within a factor of 1e100 of each other.");
    }
}

}  // namespace gateway

#endif
