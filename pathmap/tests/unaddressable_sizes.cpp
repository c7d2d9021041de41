// The path-map kernel given images whose bytes this platform cannot address, for
// tests/processors: it must refuse each one, its scratch from guarded blocks too.
#include "unaddressable_sizes.hpp"

#include "path_map.hpp"

namespace processors {
namespace {

// The seed in the first pixel, within 10 pixels' reach.
Case PathMap(const char* what, std::int64_t rows, std::int64_t cols) {
    return {what, [=] {
                return fSeededPathMap(CallerArray<double>(), rows, cols, 0, 0, 10.0,
                                      CallerArray<std::int8_t>(), CallerArray<std::int8_t>(),
                                      kGuarded);
            }};
}

}  // namespace

std::vector<Case> UnaddressableCases() {
    if (sizeof(void*) == 4) {
        return {
            PathMap("path map 2^20 x 2^20", std::int64_t{1} << 20, std::int64_t{1} << 20),
            PathMap("path map 2^14 x 2^14 + 1 (2^31 + 2^17 bytes of image)", std::int64_t{1} << 14,
                    (std::int64_t{1} << 14) + 1),
        };
    }
    return {
        PathMap("path map 2^32 x 2^32", std::int64_t{1} << 32, std::int64_t{1} << 32),
        PathMap("path map 2^31 x 2^29 (2^63 bytes of image)", std::int64_t{1} << 31,
                std::int64_t{1} << 29),
    };
}

}  // namespace processors
