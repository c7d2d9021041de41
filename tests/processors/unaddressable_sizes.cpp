// Every kernel given sizes whose arrays this platform cannot address (more bytes
// than its largest object: on a 32-bit one, counts whose bytes pass 2 GiB or wrap
// past 4 GiB) must refuse them with std::bad_alloc before it reads or writes
// anything. No caller can hold such arrays, so each one given here is a single
// page, and every caller buffer and every block a kernel takes (mmap, wrapped at
// link time; operator new[]; a scratch allocator) is followed by an inaccessible
// guard page: a kernel that works with a count cut short, or indexes past what it
// was given, crashes on it. Each case runs in a child process, so that a crash is
// reported as one case's outcome.
//   unaddressable_sizes
// Prints each case's outcome; exits 1 unless every case was refused.
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "binary_boundary_detection.hpp"
#include "distance_transform_3d.hpp"
#include "path_map.hpp"
#include "scratch.hpp"
#include "tridiagonal_thomas.hpp"

extern "C" {
void* __real_mmap(void* addr, std::size_t length, int prot, int flags, int fd, off_t offset);
void* __real_mremap(void* old, std::size_t old_size, std::size_t new_size, int flags, ...);
}

namespace {

std::size_t PageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

std::size_t RoundUp(std::size_t bytes, std::size_t to) { return (bytes + to - 1) / to * to; }

// Makes the page after [base, base + bytes) inaccessible; bytes a whole number of pages.
void* Guard(void* base, std::size_t bytes) {
    if (base == MAP_FAILED) return base;
    if (mprotect(static_cast<char*>(base) + bytes, PageSize(), PROT_NONE) != 0) std::abort();
    return base;
}

// A zero-filled block of `bytes` that ends where an inaccessible page begins
// (up to 15 bytes before it, so that the block stays aligned for any type).
void* GuardedBlock(std::size_t bytes) {
    const std::size_t aligned = RoundUp(bytes == 0 ? 1 : bytes, 16);
    if (aligned < bytes) throw std::bad_alloc();
    const std::size_t mapped = RoundUp(aligned, PageSize());
    if (mapped < aligned || mapped + PageSize() < mapped) throw std::bad_alloc();
    void* base = Guard(__real_mmap(nullptr, mapped + PageSize(), PROT_READ | PROT_WRITE,
                                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0),
                       mapped);
    if (base == MAP_FAILED) throw std::bad_alloc();
    return static_cast<char*>(base) + (mapped - aligned);
}

void* GuardedAllocate(std::size_t count, std::size_t size) { return GuardedBlock(count * size); }
// Each case's process ends after its one call: nothing is given back.
void Keep(void*) {}
constexpr base::ScratchAllocator kGuarded{&GuardedAllocate, &Keep};

// One page of a caller's array, whatever its size claims to be.
template <class T>
T* CallerArray() {
    return static_cast<T*>(GuardedBlock(PageSize()));
}

// How a case's child process ends.
enum Outcome { kRefused = 0, kComplete = 10, kStopped = 11, kOtherException = 12 };

struct Case {
    const char* what;
    std::function<bool()> call;  // the kernel's result
};

// The case's call in a child process, allowed a few seconds: its outcome as a line.
bool Refused(const Case& c) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) std::abort();
    if (child == 0) {
        const rlimit no_core{0, 0};  // a crash is an outcome here, not something to keep
        setrlimit(RLIMIT_CORE, &no_core);
        alarm(10);
        try {
            std::_Exit(c.call() ? kComplete : kStopped);
        } catch (const std::bad_alloc&) {
            std::_Exit(kRefused);
        } catch (...) {
            std::_Exit(kOtherException);
        }
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) std::abort();
    const bool refused = WIFEXITED(status) && WEXITSTATUS(status) == kRefused;
    std::printf("%-58s ", c.what);
    if (refused) {
        std::printf("refused\n");
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kComplete) {
        std::printf("FAIL: returned \"complete\"\n");
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kStopped) {
        std::printf("FAIL: returned \"stopped\"\n");
    } else if (WIFEXITED(status)) {
        std::printf("FAIL: threw something other than std::bad_alloc\n");
    } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        std::printf("FAIL: still running after 10 s\n");
    } else {
        std::printf("FAIL: crashed (signal %d)\n", WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    return refused;
}

Case Boundary(const char* what, std::int32_t height, std::int32_t width, std::int32_t depth) {
    return {what, [=] {
                return BinaryBoundaryDetection(CallerArray<std::uint8_t>(), height, width, depth, 1,
                                               CallerArray<std::uint8_t>());
            }};
}

Case Distance(const char* what, int d0, int d1, int d2) {
    return {what, [=] {
                const int dims[3] = {d0, d1, d2};
                return DistanceTransform3D(CallerArray<unsigned char>(), CallerArray<double>(),
                                           dims);
            }};
}

// The seed in the first pixel, within 10 pixels' reach.
Case PathMap(const char* what, std::int64_t rows, std::int64_t cols) {
    return {what, [=] {
                return fSeededPathMap(CallerArray<double>(), rows, cols, 0, 0, 10.0,
                                      CallerArray<std::int8_t>(), CallerArray<std::int8_t>(),
                                      kGuarded);
            }};
}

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

constexpr std::int32_t kMostInt = 0x7fffffff;

// Sizes just past the platform's largest object, sizes whose bytes wrap past the
// address space (a count cut short would be small), and the largest of each kind.
std::vector<Case> Cases() {
    if (sizeof(void*) == 4) {
        return {
            Boundary("boundary 65536 x 65536 x 3 (the bytes wrap to 0)", 65536, 65536, 3),
            Boundary("boundary 2048 x 1024 x 1025 (2^31 + 2^21 bytes)", 2048, 1024, 1025),
            Distance("distance 65537 x 65536 x 3 (n wraps to 196,608)", 65537, 65536, 3),
            Distance("distance 2048 x 2048 x 1025 (n wraps to 2^22)", 2048, 2048, 1025),
            Distance("distance 65536 x 65536 x 3 (n wraps to 0)", 65536, 65536, 3),
            Distance("distance 1024 x 512 x 513 (2^31 + 2^22 bytes of distances)", 1024, 512, 513),
            PathMap("path map 2^20 x 2^20", std::int64_t{1} << 20, std::int64_t{1} << 20),
            PathMap("path map 2^14 x 2^14 + 1 (2^31 + 2^17 bytes of image)", std::int64_t{1} << 14,
                    (std::int64_t{1} << 14) + 1),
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
    return {
        Boundary("boundary 2^21 x 2^21 x 2^21 (2^63 bytes)", 1 << 21, 1 << 21, 1 << 21),
        Boundary("boundary (2^31 - 1)^3", kMostInt, kMostInt, kMostInt),
        Distance("distance 2^20 x 2^20 x 2^20 (2^63 bytes of distances)", 1 << 20, 1 << 20,
                 1 << 20),
        Distance("distance (2^31 - 1)^3 (n past 64 bits)", kMostInt, kMostInt, kMostInt),
        PathMap("path map 2^32 x 2^32", std::int64_t{1} << 32, std::int64_t{1} << 32),
        PathMap("path map 2^31 x 2^29 (2^63 bytes of image)", std::int64_t{1} << 31,
                std::int64_t{1} << 29),
        Decomposition("decomposition n = 2^60 (2^63 bytes)", std::uint64_t{1} << 60),
        Decomposition("decomposition n = 2^61 + 1 (bytes wrap to 8)", (std::uint64_t{1} << 61) + 1),
        Solution("solution n = 2^60 (2^63 bytes)", std::uint64_t{1} << 60),
        Solution("solution n = 2^61 + 1 (bytes wrap to 8)", (std::uint64_t{1} << 61) + 1),
    };
}

}  // namespace

// Every anonymous block the kernels map gets a guard page after it, and keeps one
// when it grows (the guard in its way, the block moves).
extern "C" void* __wrap_mmap(void* addr, std::size_t length, int prot, int flags, int fd,
                             off_t offset) {
    if (addr || length == 0 || !(flags & MAP_ANONYMOUS))
        return __real_mmap(addr, length, prot, flags, fd, offset);
    const std::size_t mapped = RoundUp(length, PageSize());
    return Guard(__real_mmap(nullptr, mapped + PageSize(), prot, flags, fd, offset), mapped);
}

extern "C" void* __wrap_mremap(void* old, std::size_t old_size, std::size_t new_size, int flags,
                               ...) {
    const std::size_t mapped = RoundUp(new_size, PageSize());
    return Guard(__real_mremap(old, old_size, mapped + PageSize(), flags), mapped);
}

// The process heap's blocks, the tridiagonal solution's scratch among them.
void* operator new[](std::size_t bytes) { return GuardedBlock(bytes); }
void operator delete[](void*) noexcept {}
void operator delete[](void*, std::size_t) noexcept {}

int main() {
    std::printf("Sizes that a %zu-bit address space cannot hold, guard pages after every block:\n",
                8 * sizeof(void*));
    bool all = true;
    for (const Case& c : Cases()) all = Refused(c) && all;
    std::printf(all ? "every kernel refused\n" : "FAIL: not every kernel refused\n");
    return all ? 0 : 1;
}
