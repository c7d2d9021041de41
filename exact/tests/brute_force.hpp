// The exact distance transform read literally: every element against every feature.
#ifndef EXACT_TESTS_BRUTE_FORCE_HPP
#define EXACT_TESTS_BRUTE_FORCE_HPP

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace brute {

struct Result {
    std::vector<double> distance;
    std::vector<std::uint64_t> nearest;  // 1-based, 0 for none
};

// Unit spacing when spacing is null: the square root of the exact integer squared
// distance; else sqrt of the least ((di*s0)^2 + (dj*s1)^2) + (dk*s2)^2 in double.
// Ties go to the smallest linear index (features are visited in that order).
template <class T>
Result Transform(const std::vector<T>& volume, const std::int64_t (&d)[3], const double* spacing) {
    const std::size_t count = volume.size();
    std::vector<std::int64_t> features;
    for (std::size_t x = 0; x < count; ++x) {
        if (volume[x] != 0) features.push_back(static_cast<std::int64_t>(x));
    }
    Result r{std::vector<double>(count, std::numeric_limits<double>::infinity()),
             std::vector<std::uint64_t>(count, 0)};
    for (std::size_t x = 0; x < count; ++x) {
        const auto p = static_cast<std::int64_t>(x);
        const std::int64_t i = p % d[0], j = p / d[0] % d[1], k = p / d[0] / d[1];
        std::uint64_t best_integer = std::numeric_limits<std::uint64_t>::max();
        double best = std::numeric_limits<double>::infinity();
        for (const std::int64_t f : features) {
            const std::int64_t di = f % d[0] - i, dj = f / d[0] % d[1] - j,
                               dk = f / d[0] / d[1] - k;
            if (spacing) {
                const double a = static_cast<double>(di) * spacing[0];
                const double b = static_cast<double>(dj) * spacing[1];
                const double c = static_cast<double>(dk) * spacing[2];
                const double sum = (a * a + b * b) + c * c;
                if (sum < best) {
                    best = sum;
                    r.nearest[x] = static_cast<std::uint64_t>(f) + 1;
                }
            } else {
                const auto sum = static_cast<std::uint64_t>(di * di + dj * dj + dk * dk);
                if (sum < best_integer) {
                    best_integer = sum;
                    r.nearest[x] = static_cast<std::uint64_t>(f) + 1;
                }
            }
        }
        if (!spacing && !features.empty()) best = static_cast<double>(best_integer);
        if (!features.empty()) r.distance[x] = std::sqrt(best);
    }
    return r;
}

}  // namespace brute

#endif
