// A kernel given sizes whose arrays this platform cannot address (more bytes than
// its largest object: on a 32-bit one, counts whose bytes pass 2 GiB or wrap past
// 4 GiB) must refuse them with std::bad_alloc before it reads or writes anything.
// The cases are its folder's tests/unaddressable_sizes.cpp. No caller can hold such
// arrays, so each one given is a single page, and every caller buffer and every
// block a kernel takes (mmap, wrapped at link time; operator new[]; a scratch
// allocator) is followed by an inaccessible guard page: a kernel that works with a
// count cut short, or indexes past what it was given, crashes on it. Each case runs
// in a child process, so that a crash is reported as one case's outcome.
//   <folder>_unaddressable_sizes
// Prints each case's outcome; exits 1 unless every case was refused.
#include "unaddressable_sizes.hpp"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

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

// How a case's child process ends.
enum Outcome { kRefused = 0, kComplete = 10, kStopped = 11, kOtherException = 12 };

// The case's call in a child process, allowed a few seconds: its outcome as a line.
bool Refused(const processors::Case& c) {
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

}  // namespace

namespace processors {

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

void* GuardedPage() { return GuardedBlock(PageSize()); }

void* GuardedAllocate(std::size_t count, std::size_t size) { return GuardedBlock(count * size); }

void Keep(void*) {}

}  // namespace processors

// Every anonymous block the kernel maps gets a guard page after it, and keeps one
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

// The process heap's blocks: a kernel's scratch from operator new[] among them.
void* operator new[](std::size_t bytes) { return processors::GuardedBlock(bytes); }
void operator delete[](void*) noexcept {}
void operator delete[](void*, std::size_t) noexcept {}

int main() {
    std::printf("Sizes that a %zu-bit address space cannot hold, guard pages after every block:\n",
                8 * sizeof(void*));
    bool all = true;
    for (const processors::Case& c : processors::UnaddressableCases()) all = Refused(c) && all;
    std::printf(all ? "every case refused\n" : "FAIL: not every case refused\n");
    return all ? 0 : 1;
}
