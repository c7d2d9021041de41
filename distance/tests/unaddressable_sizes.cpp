// The distance kernel given volumes whose element counts or bytes this platform
// cannot address, for tests/processors: it must refuse each one.
#include "unaddressable_sizes.hpp"

#include "distance_transform_3d.hpp"

namespace processors {
namespace {

Case Distance(const char* what, int d0, int d1, int d2) {
    return {what, [=] {
                const int dims[3] = {d0, d1, d2};
                return DistanceTransform3D(CallerArray<unsigned char>(), CallerArray<double>(),
                                           dims);
            }};
}

}  // namespace

std::vector<Case> UnaddressableCases() {
    if (sizeof(void*) == 4) {
        return {
            Distance("distance 65537 x 65536 x 3 (n wraps to 196,608)", 65537, 65536, 3),
            Distance("distance 2048 x 2048 x 1025 (n wraps to 2^22)", 2048, 2048, 1025),
            Distance("distance 65536 x 65536 x 3 (n wraps to 0)", 65536, 65536, 3),
            Distance("distance 1024 x 512 x 513 (2^31 + 2^22 bytes of distances)", 1024, 512, 513),
        };
    }
    return {
        Distance("distance 2^20 x 2^20 x 2^20 (2^63 bytes of distances)", 1 << 20, 1 << 20,
                 1 << 20),
        Distance("distance (2^31 - 1)^3 (n past 64 bits)", kMostInt, kMostInt, kMostInt),
    };
}

}  // namespace processors
