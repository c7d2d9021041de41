// The refusals of seeded_path_map, each its identifier after "seeded_path_map:" and
// its message: the entry point raises them, the fuzz target and the bad-input model
// expect them (the model reads this file), and the help's Errors section and
// tests/refusals.txt describe them.
#ifndef SEEDED_PATH_MAP_MESSAGES_HPP
#define SEEDED_PATH_MAP_MESSAGES_HPP

#include "failure.hpp"

namespace messages {

using gateway::Failure;

inline constexpr Failure kTooFewInputs{"tooFewInputs", "At least 3 input arguments required."};
inline constexpr Failure kOutputCount{"outputCount", "Exactly two ouput arguments required."};

inline constexpr Failure kImageNotDouble{"badImage", "The image I must be of class double."};
inline constexpr Failure kImageComplex{"badImage", "The image I must be real."};
inline constexpr Failure kImageSparse{"badImage", "The image I must not be sparse."};
inline constexpr Failure kImageNot2D{"badImage", "The image I must be 2-D."};

inline constexpr Failure kXNotNumeric{"badX", "x must be numeric."};
inline constexpr Failure kXComplex{"badX", "x must be real."};
inline constexpr Failure kXSparse{"badX", "x must not be sparse."};
inline constexpr Failure kXEmpty{"badX", "x must not be empty."};

inline constexpr Failure kYNotNumeric{"badY", "y must be numeric."};
inline constexpr Failure kYComplex{"badY", "y must be real."};
inline constexpr Failure kYSparse{"badY", "y must not be sparse."};
inline constexpr Failure kYEmpty{"badY", "y must not be empty."};

inline constexpr Failure kRadiusNotNumeric{"badRadius", "r must be numeric."};
inline constexpr Failure kRadiusComplex{"badRadius", "r must be real."};
inline constexpr Failure kRadiusSparse{"badRadius", "r must not be sparse."};
inline constexpr Failure kRadiusEmpty{"badRadius", "r must not be empty."};
inline constexpr Failure kRadiusNaN{"nanRadius", "r must not be NaN."};

inline constexpr Failure kSeedOutside{"seedOutside", "The seed (x, y) must lie inside the image."};

}  // namespace messages

#endif
