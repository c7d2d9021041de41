// The refusals of sev_distance_transform_3d_dll, each its identifier after
// "sev_distance_transform_3d_dll:" and its message: the entry point raises them, the
// fuzz target and the bad-input model expect them (the model reads this file), and
// the help's Errors section and tests/refusals.txt describe them. The spacing's are
// gateway/common/spacing_messages.hpp.
#ifndef SEV_DISTANCE_TRANSFORM_3D_DLL_MESSAGES_HPP
#define SEV_DISTANCE_TRANSFORM_3D_DLL_MESSAGES_HPP

#include "failure.hpp"

namespace messages {

using gateway::Failure;

inline constexpr Failure kUsage{"usage", "Syntax: D = sev_distance_transform_3d_dll(BW)"};
inline constexpr Failure kOutputCount{"outputCount", "Too many outputs: there is one, D."};
inline constexpr Failure kNot3D{"not3D", "The input matrix must be of 3D!"};
inline constexpr Failure kNotUint8{"notUint8", "The input matrix must be of type UINT8!"};

}  // namespace messages

#endif
