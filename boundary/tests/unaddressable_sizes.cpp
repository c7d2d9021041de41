// The boundary kernel given volumes whose bytes this platform cannot address, for
// tests/processors: it must refuse each one.
#include "unaddressable_sizes.hpp"

#include "binary_boundary_detection.hpp"

namespace processors {
namespace {

Case Boundary(const char* what, std::int32_t height, std::int32_t width, std::int32_t depth) {
    return {what, [=] {
                return BinaryBoundaryDetection(CallerArray<std::uint8_t>(), height, width, depth, 1,
                                               CallerArray<std::uint8_t>());
            }};
}

}  // namespace

std::vector<Case> UnaddressableCases() {
    if (sizeof(void*) == 4) {
        return {
            Boundary("boundary 65536 x 65536 x 3 (the bytes wrap to 0)", 65536, 65536, 3),
            Boundary("boundary 2048 x 1024 x 1025 (2^31 + 2^21 bytes)", 2048, 1024, 1025),
        };
    }
    return {
        Boundary("boundary 2^21 x 2^21 x 2^21 (2^63 bytes)", 1 << 21, 1 << 21, 1 << 21),
        Boundary("boundary (2^31 - 1)^3", kMostInt, kMostInt, kMostInt),
    };
}

}  // namespace processors
