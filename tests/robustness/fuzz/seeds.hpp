// The seed corpus of one fuzz target: <folder>/tests/fuzz_seeds.cpp defines
// PluginSeeds(), the calls of its plug-in's unit and host-level tests (worked
// examples, refusals, empty and thin arrays, odd values); seeds.cpp writes each of
// them, plus each successful one with its first host allocations failing.
#ifndef ROBUSTNESS_FUZZ_SEEDS_HPP
#define ROBUSTNESS_FUZZ_SEEDS_HPP

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "call.hpp"

namespace fuzz {

using Values = std::vector<double>;
using Dims = std::vector<std::size_t>;

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();
constexpr std::size_t k2To31 = std::size_t{1} << 31;  // one past the 32-bit interface

struct Seed {
    std::string name;
    std::function<Encoder(int nlhs, std::size_t failing)> call;
    int nlhs = 1;
    int allocations = 0;  // host allocations of a successful call: each also fails in turn
};

// The plug-in's seeds, defined by its folder's tests/fuzz_seeds.cpp.
std::vector<Seed> PluginSeeds();

// Values for the seeds' arrays.
Values Generate(int count, const std::function<double(int)>& value);
// An n^3 volume with the cube lo..hi (each coordinate) set to `inside`.
Values Cube(int n, int lo, int hi, double inside);
Values Checkerboard(int n);
// count values in 0..range-1 from a linear congruential sequence started at seed.
Values Random(int count, unsigned seed, int range);

}  // namespace fuzz

#endif
