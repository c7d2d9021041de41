// The exact distance transform read literally: every element against every feature.
#ifndef EXACT_TESTS_BRUTE_FORCE_HPP
#define EXACT_TESTS_BRUTE_FORCE_HPP

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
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

// The squared length that the spacing's arithmetic gives from element x to the
// 1-based feature f (unit spacing: in exact integers).
inline double SquaredLength(std::int64_t x, std::uint64_t f, const std::int64_t (&d)[3],
                            const double* spacing) {
    const auto g = static_cast<std::int64_t>(f) - 1;
    const std::int64_t di = g % d[0] - x % d[0], dj = g / d[0] % d[1] - x / d[0] % d[1],
                       dk = g / d[0] / d[1] - x / d[0] / d[1];
    if (!spacing) return static_cast<double>(di * di + dj * dj + dk * dk);
    const double a = static_cast<double>(di) * spacing[0], b = static_cast<double>(dj) * spacing[1],
                 c = static_cast<double>(dk) * spacing[2];
    return (a * a + b * b) + c * c;
}

inline std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Where a transform's outputs depart from the brute force's, "" where they do not:
// D bit for bit; each IDX (when nearest is not null) a feature at that distance, 0
// where D is Inf and, with unit spacing, the very feature (the smallest linear
// index of the nearest).
template <class T, class TIndex>
std::string Disagreement(const std::vector<T>& volume, const std::int64_t (&d)[3],
                         const double* spacing, const double* distance, const TIndex* nearest) {
    const Result want = Transform(volume, d, spacing);
    std::ostringstream why;
    std::size_t x = 0;
    for (; x < volume.size(); ++x) {
        if (Bits(distance[x]) != Bits(want.distance[x])) {
            why << "D " << distance[x] << ", brute force " << want.distance[x];
            break;
        }
        if (!nearest) continue;
        const auto f = static_cast<std::uint64_t>(nearest[x]);
        if (std::isinf(want.distance[x])) {
            if (f != 0) why << "IDX " << f << " where no feature is";
        } else if (f == 0 || f > volume.size() || volume[f - 1] == 0) {
            why << "IDX " << f << " names no feature";
        } else if (!spacing && f != want.nearest[x]) {
            why << "IDX " << f << ", brute force " << want.nearest[x];
        } else if (Bits(std::sqrt(SquaredLength(static_cast<std::int64_t>(x), f, d, spacing))) !=
                   Bits(distance[x])) {
            why << "IDX " << f << " is not at distance " << distance[x];
        }
        if (why.tellp() != 0) break;
    }
    if (why.tellp() == 0) return "";
    std::ostringstream at;
    at << "at element " << x << " of " << d[0] << "x" << d[1] << "x" << d[2] << ": " << why.str();
    return at.str();
}

}  // namespace brute

#endif
