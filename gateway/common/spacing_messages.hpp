// The refusals of the distance plug-ins' spacing argument, each its identifier after
// "<plugin>:" and its message: spacing.hpp raises them, the fuzz driver and the
// bad-input models expect them (tests/robustness/spacing_refusal.m reads this file).
#ifndef GATEWAY_SPACING_MESSAGES_HPP
#define GATEWAY_SPACING_MESSAGES_HPP

#include "failure.hpp"

namespace gateway::spacing_messages {

inline constexpr Failure kNotDouble{"badSpacing", "The spacing must be of class double."};
inline constexpr Failure kComplex{"badSpacing", "The spacing must be real."};
inline constexpr Failure kSparse{"badSpacing", "The spacing must not be sparse."};
inline constexpr Failure kCount{"badSpacing", "The spacing must have 1 or 3 elements."};
inline constexpr Failure kNotPositive{"badSpacing", "The spacing must be positive and finite."};
inline constexpr Failure kTooFarApart{
    "badSpacing", "The spacings must lie within a factor of 1e100 of each other."};

}  // namespace gateway::spacing_messages

#endif
