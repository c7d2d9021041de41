// The refusals of sev_tridiagonal_Thomas, each its identifier after
// "sev_tridiagonal_Thomas:" and its message: the entry point raises them, the fuzz
// target and the bad-input model expect them (the model reads this file), and the
// help's Errors section and tests/refusals.txt describe them.
#ifndef SEV_TRIDIAGONAL_THOMAS_MESSAGES_HPP
#define SEV_TRIDIAGONAL_THOMAS_MESSAGES_HPP

#include "failure.hpp"

namespace messages {

using gateway::Failure;

inline constexpr Failure kUsage{"usage",
                                "Usage: [l, d, u] = sev_tridiagonal_Thomas(a, b, c) or "
                                "x = sev_tridiagonal_Thomas(l, d, u, f)."};
inline constexpr Failure kDecompositionOutputs{
    "outputCount", "Too many outputs: the decomposition has three, l, d and u."};
inline constexpr Failure kSolutionOutputs{"outputCount",
                                          "Too many outputs: the solution has one, x."};
inline constexpr Failure kNotDouble{"notRealDouble", "Inputs must be of class double."};
inline constexpr Failure kComplex{"notRealDouble", "Inputs must be real."};
inline constexpr Failure kSparse{"notRealDouble", "Inputs must not be sparse."};
inline constexpr Failure kOrderTooLarge{"tooLarge", "The order of the system must be below 2^31."};
inline constexpr Failure kShortDecomposition{"tooShort",
                                             "b and c need at least numel(a) - 1 elements."};
inline constexpr Failure kShortSolution{
    "tooShort", "d needs at least numel(f) elements, l and u at least numel(f) - 1."};

}  // namespace messages

#endif
