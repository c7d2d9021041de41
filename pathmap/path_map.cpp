#include "path_map.hpp"

#include <algorithm>

std::int64_t ExpansionLimit(double radius, std::int64_t pixels) {
    const double disc = (3.14 * radius) * radius + 0.5;
    if (!(disc < 9223372036854775808.0)) return pixels;  // 2^63: the cast would overflow
    return std::min(static_cast<std::int64_t>(disc), pixels);
}
