// The process heap and mmap as the plug-ins see them (heap_faults.hpp).
#include "heap_faults.hpp"

#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

#include "heap_fault_plan.hpp"

namespace testhost::heap {
namespace {

// Finds the loaded object that contains the address and tests whether its file name ends in
// .mexa64, with at least one character before it. An address that dladdr can't place counts as
// outside the plug-ins, so its request is neither counted nor failed.
bool FromPlugin(void* return_address) {
    Dl_info info;
    if (!dladdr(return_address, &info) || !info.dli_fname) return false;
    const std::size_t n = std::strlen(info.dli_fname);
    return n > 7 && std::strcmp(info.dli_fname + n - 7, ".mexa64") == 0;
}

// Counts a request; true when it comes from a plug-in and is to fail.
bool Fails(bool plugin) { return plugin && plan::Fails(); }

// Only plug-in requests take one of the plan's limited tracking slots; Track aborts the program
// when they are used up.
void Track(bool plugin, void* p) {
    if (plugin) plan::Track(p);
}

// The C library's own function of that name, which the one below replaces: its
// entry, not the raw system call, whose arguments differ between processors.
template <class Function>
Function* Next(const char* name) {
    // RTLD_NEXT searches the objects after this one. Calling mmap by name from here would reach
    // the replacement below and recurse.
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

using MapFunction = void*(void*, std::size_t, int, int, int, off_t);
using RemapFunction = void*(void*, std::size_t, std::size_t, int, ...);
using UnmapFunction = int(void*, std::size_t);

}  // namespace

// The caller's address comes in as an argument because a return address read here would lie in
// operator new, inside this program, and no request would be attributed to a plug-in.
__attribute__((noinline)) void* Allocate(std::size_t size, void* caller) {
    const bool plugin = FromPlugin(caller);
    // Decided before malloc, so a request made to fail holds no memory and is not tracked.
    if (Fails(plugin)) throw std::bad_alloc();
    // malloc(0) may return null, which the next line would take for exhaustion; operator new must
    // give a non-null pointer even for size 0.
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    Track(plugin, block);
    return block;
}

__attribute__((noinline)) void Release(void* block) {
    if (!block) return;
    // Done for every block, whoever took or frees it: Untrack ignores addresses it doesn't hold,
    // so a plug-in's block released from elsewhere still leaves the live count.
    plan::Untrack(block);
    std::free(block);
}

void* Map(void* address, std::size_t length, int protection, int flags, int fd, off_t offset,
          void* caller) {
    const bool plugin = FromPlugin(caller);
    if (Fails(plugin)) {
        // Callers of mmap read the reason from errno, so the injected failure sets it as the real
        // one would.
        errno = ENOMEM;
        return MAP_FAILED;
    }
    // Looked up once, on the first call that gets this far.
    static MapFunction* const next = Next<MapFunction>("mmap");
    void* p = next(address, length, protection, flags, fd, offset);
    if (p != MAP_FAILED) Track(plugin, p);
    return p;
}

// A mapping that grows keeps being tracked, at its new address when it moves.
void* Remap(void* address, std::size_t length, std::size_t larger, int flags, void* moved_to,
            void* caller) {
    // Growing counts as a request of its own, beside the mmap that made the mapping. When it is
    // made to fail, the old mapping stays in place and stays tracked.
    if (Fails(FromPlugin(caller))) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    static RemapFunction* const next = Next<RemapFunction>("mremap");
    // moved_to is passed whatever the flags; it is null unless MREMAP_FIXED was given.
    void* p = next(address, length, larger, flags, moved_to);
    if (p != MAP_FAILED && p != address) plan::Moved(address, p);
    return p;
}

int Unmap(void* address, std::size_t length) {
    static UnmapFunction* const next = Next<UnmapFunction>("munmap");
    const int status = next(address, length);
    // A failed munmap leaves the mapping in place, so it stays in the live count.
    if (status == 0) plan::Untrack(address);
    return status;
}

}  // namespace testhost::heap

using testhost::heap::Allocate;
using testhost::heap::Release;

// Must stay out of line: level 0 is the address this function returns to, in the code that asked
// for memory. Inlined, it would be the return address of the enclosing function.
__attribute__((noinline)) void* operator new(std::size_t size) {
    return Allocate(size, __builtin_return_address(0));
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    return Allocate(size, __builtin_return_address(0));
}
// Calls Allocate directly, not the throwing operator new, so that the return address is still the
// requester's. The exception has to be turned into null here, since leaving a noexcept function
// would end the program.
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
// Every form below ends in Release, as each block came from malloc in Allocate; the size passed to
// some of them isn't needed.
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

// Mappings made through the C library's mmap, mremap and munmap, the plug-ins'
// reservations among them (the C library's own allocator maps memory without
// coming here).
extern "C" __attribute__((visibility("default"), noinline)) void* mmap(void* address,
                                                                       std::size_t length,
                                                                       int protection, int flags,
                                                                       int fd, off_t offset) {
    return testhost::heap::Map(address, length, protection, flags, fd, offset,
                               __builtin_return_address(0));
}
extern "C" __attribute__((visibility("default"), noinline)) void* mremap(void* address,
                                                                         std::size_t length,
                                                                         std::size_t larger,
                                                                         int flags, ...) {
    void* moved_to = nullptr;
    // The fifth argument exists only with this flag; reading it without one being passed is
    // undefined.
    if (flags & MREMAP_FIXED) {
        va_list rest;
        va_start(rest, flags);
        moved_to = va_arg(rest, void*);
        va_end(rest);
    }
    return testhost::heap::Remap(address, length, larger, flags, moved_to,
                                 __builtin_return_address(0));
}
// Needs no noinline, unlike mmap and mremap: a release is matched by the mapping's address, not by
// its caller.
extern "C" __attribute__((visibility("default"))) int munmap(void* address, std::size_t length) {
    return testhost::heap::Unmap(address, length);
}
