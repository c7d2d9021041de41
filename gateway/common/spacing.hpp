// The spacing argument of the distance plug-ins: an element's size along the
// three dimensions of a volume, from one double for all or one each.
#ifndef GATEWAY_SPACING_HPP
#define GATEWAY_SPACING_HPP

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gateway.hpp"
#include "mex.h"
#include "spacing_messages.hpp"

namespace gateway {

// A real, full double array of 1 or 3 elements.
inline constexpr auto kSpacing =
    InputRule(spacing_messages::kNotDouble.mnemonic)
        .of_classes(class_set(mxDOUBLE_CLASS), spacing_messages::kNotDouble.message)
        .real(spacing_messages::kComplex.message)
        .full(spacing_messages::kSparse.message);

// The largest spacing over the smallest: below it, no square of a distance in
// either transform's arithmetic overflows, however long the volume.
inline constexpr double kWidestSpacingRatio = 1e100;

// The element's size along the three dimensions, from one value for all or one
// each; refuses (badSpacing) any that is not positive and finite, and spacings
// too far apart.
inline void spacing_from(const mxArray* input, double (&spacing)[3]) {
    require(input, kSpacing);
    const std::uint64_t count = element_count(input);
    if (count != 1 && count != 3) fail(spacing_messages::kCount);
    const double* values = input_elements<double>(input);
    for (int x = 0; x < 3; ++x) spacing[x] = values[count == 3 ? x : 0];
    for (const double s : spacing) {
        if (!(s > 0.0 && std::isfinite(s))) fail(spacing_messages::kNotPositive);
    }
    const auto [finest, coarsest] = std::minmax({spacing[0], spacing[1], spacing[2]});
    if (!(coarsest < kWidestSpacingRatio * finest)) fail(spacing_messages::kTooFarApart);
}

}  // namespace gateway

#endif
