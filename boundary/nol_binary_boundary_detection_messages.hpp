// The refusals of nol_binary_boundary_detection, each its identifier after
// "nol_binary_boundary_detection:" and its message: the entry point raises them, the
// fuzz target and the bad-input model expect them (the model reads this file), and
// the help's Errors section and tests/refusals.txt describe them.
#ifndef NOL_BINARY_BOUNDARY_DETECTION_MESSAGES_HPP
#define NOL_BINARY_BOUNDARY_DETECTION_MESSAGES_HPP

#include "failure.hpp"

namespace messages {

using gateway::Failure;

inline constexpr Failure kUsage{"usage",
                                "Usage: B = nol_binary_boundary_detection(V) or "
                                "B = nol_binary_boundary_detection(V, label)."};
inline constexpr Failure kOutputCount{"outputCount", "Too many outputs: there is one, B."};
inline constexpr Failure kNotUint8{"notUint8", "Input binary image must be of uint8."};
inline constexpr Failure kNot3D{"not3D", "Input data must be 3-dimensional."};
inline constexpr Failure kLabelClass{"badLabel", "The label must be numeric, logical or char."};
inline constexpr Failure kLabelSparse{"badLabel", "The label must not be sparse."};
inline constexpr Failure kLabelEmpty{"badLabel", "The label must not be empty."};

}  // namespace messages

#endif
