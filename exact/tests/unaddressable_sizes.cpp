// The exact transform given volumes whose element counts or bytes this platform
// cannot address, for tests/processors: it must refuse each one.
#include "unaddressable_sizes.hpp"

#include <cstdint>

#include "exact_distance_transform.hpp"

namespace processors {
namespace {

template <class TElement, class TIndex>
Case Exact(const char* what, std::int64_t d0, std::int64_t d1, std::int64_t d2) {
    return {what, [=] {
                const std::int64_t dims[3] = {d0, d1, d2};
                return ExactDistanceTransform(CallerArray<TElement>(), dims, nullptr,
                                              CallerArray<double>(), CallerArray<TIndex>());
            }};
}

}  // namespace

std::vector<Case> UnaddressableCases() {
    using std::uint32_t, std::uint64_t, std::uint8_t;
    if (sizeof(void*) == 4) {
        return {
            Exact<uint8_t, uint32_t>("exact 65537 x 65536 x 3 (n wraps to 196,608)", 65537, 65536,
                                     3),
            Exact<uint8_t, uint32_t>("exact 2048 x 2048 x 1025 (n wraps to 2^22)", 2048, 2048,
                                     1025),
            Exact<double, uint64_t>("exact 65536 x 65536 x 3 (n wraps to 0)", 65536, 65536, 3),
            Exact<uint8_t, uint32_t>("exact 1024 x 512 x 513 (2^31 + 2^22 bytes of D)", 1024, 512,
                                     513),
        };
    }
    return {
        Exact<uint8_t, uint32_t>("exact 2^20 x 2^20 x 2^20 (2^63 bytes of D)", 1 << 20, 1 << 20,
                                 1 << 20),
        Exact<double, uint64_t>("exact (2^31 - 1)^3 (n past 64 bits)", kMostInt, kMostInt,
                                kMostInt),
        Exact<float, uint64_t>("exact 2^40 x 2^40 x 1 (2^80 elements)", std::int64_t{1} << 40,
                               std::int64_t{1} << 40, 1),
    };
}

}  // namespace processors
