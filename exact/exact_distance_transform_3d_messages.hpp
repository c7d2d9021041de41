// The refusals of exact_distance_transform_3d, each its identifier after
// "exact_distance_transform_3d:" and its message: the entry point raises them, the
// fuzz target and the bad-input model expect them (the model reads this file), and
// the help's Errors section and tests/refusals.txt describe them. The spacing's are
// gateway/common/spacing_messages.hpp.
#ifndef EXACT_DISTANCE_TRANSFORM_3D_MESSAGES_HPP
#define EXACT_DISTANCE_TRANSFORM_3D_MESSAGES_HPP

#include "failure.hpp"

namespace messages {

using gateway::Failure;

inline constexpr Failure kUsage{"usage",
                                "Syntax: [D, IDX] = exact_distance_transform_3d(BW[, spacing])"};
inline constexpr Failure kOutputCount{"outputCount", "Too many outputs: there are two, D and IDX."};
inline constexpr Failure kNotNumeric{"badInput", "BW must be logical or numeric."};
inline constexpr Failure kComplex{"badInput", "BW must be real."};
inline constexpr Failure kSparse{"badInput", "BW must not be sparse."};
inline constexpr Failure kNot3D{"not3D", "BW must have at most 3 dimensions."};

}  // namespace messages

#endif
