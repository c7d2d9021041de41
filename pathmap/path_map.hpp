// Least-cost propagation from one seed pixel over a 2-D cost image on the
// 8-connected grid, within a bounded number of expansions.
#ifndef PATHMAP_PATH_MAP_HPP
#define PATHMAP_PATH_MAP_HPP

#include <cstdint>

// Step weights indexed by whether the step is straight (1) or diagonal (0).
constexpr float kStepWeight[2] = {1.0f, 0.71f};

// The most pixels a radius lets the propagation expand: (3.14 * radius) * radius + 0.5
// truncated toward zero, at most `pixels`. A value beyond the 64-bit range (or a NaN
// radius) allows every pixel.
std::int64_t ExpansionLimit(double radius, std::int64_t pixels);

#endif
