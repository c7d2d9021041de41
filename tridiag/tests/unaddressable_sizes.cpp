// The tridiagonal kernels given systems whose bytes this platform cannot address,
// for tests/processors: each must refuse each one.
#include "unaddressable_sizes.hpp"

#include "tridiagonal_thomas.hpp"

namespace processors {
namespace {

// The lambda copies n and runs only when the case is called, after this function has returned. The
// size check comes before the first element is read, so the kernel throws std::bad_alloc rather
// than returning a value.
Case Decomposition(const char* what, std::uint64_t n) {
    return {what, [=] {
                return sev_tridiagonal_Thomas_decomposition(
                    CallerArray<double>(), CallerArray<double>(), CallerArray<double>(),
                    CallerArray<double>(), CallerArray<double>(), CallerArray<double>(), n);
            }};
}

Case Solution(const char* what, std::uint64_t n) {
    return {what, [=] {
                return sev_tridiagonal_Thomas_solution(CallerArray<double>(), CallerArray<double>(),
                                                       CallerArray<double>(), CallerArray<double>(),
                                                       CallerArray<double>(), n);
            }};
}

}  // namespace

std::vector<Case> UnaddressableCases() {
    // With 4-byte pointers, n itself can be cut to 32 bits, or n * 8 can wrap: (2^29 + 1) * 8 =
    // 2^32 + 8 leaves 8. At 2^28 + 1 nothing wraps, but the bytes pass half of the address space.
    if (sizeof(void*) == 4) {
        return {
            Decomposition("decomposition n = 2^32 + 5 (n wraps to 5)",
                          (std::uint64_t{1} << 32) + 5),
            Decomposition("decomposition n = 2^29 + 1 (bytes wrap to 8)",
                          (std::uint64_t{1} << 29) + 1),
            Decomposition("decomposition n = 2^28 + 1 (2^31 + 8 bytes)",
                          (std::uint64_t{1} << 28) + 1),
            Decomposition("decomposition n = 2^61", std::uint64_t{1} << 61),
            Solution("solution n = 2^29 + 1 (bytes wrap to 8)", (std::uint64_t{1} << 29) + 1),
            Solution("solution n = 2^28 + 1 (2^31 + 8 bytes)", (std::uint64_t{1} << 28) + 1),
            Solution("solution n = 2^61", std::uint64_t{1} << 61),
        };
    }
    // A 64-bit size holds every n, so only the byte count matters: 2^60 * 8 = 2^63 is one more
    // than the largest signed 64-bit value, and (2^61 + 1) * 8 = 2^64 + 8 wraps to 8.
    return {
        Decomposition("decomposition n = 2^60 (2^63 bytes)", std::uint64_t{1} << 60),
        Decomposition("decomposition n = 2^61 + 1 (bytes wrap to 8)", (std::uint64_t{1} << 61) + 1),
        Solution("solution n = 2^60 (2^63 bytes)", std::uint64_t{1} << 60),
        Solution("solution n = 2^61 + 1 (bytes wrap to 8)", (std::uint64_t{1} << 61) + 1),
    };
}

}  // namespace processors
