// For the tests that need gigabytes: whether this machine has the room, checked
// before anything is allocated, so that a small machine skips such a test, saying
// what it needs and what there is, instead of failing or driving itself into swap.
// Where every layer must run (MEX_REQUIRE_ALL_LAYERS, CI), too little room fails.
#ifndef KERNEL_TESTS_MEMORY_ROOM_HPP
#define KERNEL_TESTS_MEMORY_ROOM_HPP

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace memory_room {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// MemAvailable of /proc/meminfo, in bytes: what can be had without swapping.
inline std::uint64_t Available() {
    std::ifstream meminfo("/proc/meminfo");
    for (std::string line; std::getline(meminfo, line);) {
        std::istringstream fields(line);
        std::string key;
        std::uint64_t kib = 0;
        if (fields >> key >> kib && key == "MemAvailable:") return kib * 1024;
    }
    return kUnlimited;
}

// The soft limit on the address space (RLIMIT_AS), in bytes.
inline std::uint64_t AddressSpace() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
    return limit.rlim_cur;
}

inline std::string Gigabytes(std::uint64_t bytes) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << static_cast<double>(bytes) / 1e9 << " GB";
    return text.str();
}

// Empty when `resident` bytes fit the memory available and `mapped` bytes the
// address-space limit; else what is short.
inline std::string Shortfall(std::uint64_t resident, std::uint64_t mapped) {
#if defined(__SANITIZE_ADDRESS__)
    resident += resident / 8;  // AddressSanitizer's shadow of what the test touches
#endif
    const std::uint64_t available = Available(), limit = AddressSpace();
    if (resident > available) {
        return "needs " + Gigabytes(resident) + " of memory, " + Gigabytes(available) +
               " available (MemAvailable)";
    }
    if (mapped > limit) {
        return "needs " + Gigabytes(mapped) + " of address space, limited to " + Gigabytes(limit) +
               " (RLIMIT_AS)";
    }
    return "";
}

}  // namespace memory_room

// Skips the test (fails it where every layer must run) unless the machine has room
// for `resident` bytes in memory and `mapped` bytes of address space.
#define REQUIRE_MEMORY_ROOM(resident, mapped)                                       \
    do {                                                                            \
        const std::string shortfall = memory_room::Shortfall((resident), (mapped)); \
        if (!shortfall.empty()) {                                                   \
            if (MEX_REQUIRE_ALL_LAYERS) FAIL() << shortfall;                        \
            GTEST_SKIP() << shortfall;                                              \
        }                                                                           \
    } while (0)

#endif
