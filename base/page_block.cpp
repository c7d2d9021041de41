#include "page_block.hpp"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX  // std::max, not the macro
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__APPLE__)
#include <mach/mach.h>
#include <mach/mach_vm.h>
#include <sys/mman.h>
#elif defined(__linux__)
#include <sys/mman.h>
#else
#error "no page blocks for this system"
#endif

namespace base {
namespace {

// Blocks come in whole granules: Windows reserves address space in 64 KiB
// steps, and 64 KiB is a whole number of pages everywhere.
constexpr std::size_t kGranule = std::size_t{64} << 10;

std::uintptr_t round_up(std::uintptr_t x, std::uintptr_t to) { return (x + to - 1) / to * to; }

#if !defined(_WIN32)

// Address space with no memory behind it: a page becomes resident when it is
// first written, so what the march never reaches costs nothing.
void* map(std::size_t bytes) {
    int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_NORESERVE
    flags |= MAP_NORESERVE;  // no swap set aside for the pages never touched
#endif
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

#endif

#if defined(__APPLE__)

// The pages of [from, from + bytes) moved, not copied, to the start of a new
// mapping of `larger` bytes; the old range is released. Null when either step is
// refused, the old mapping then unchanged.
void* move_into(void* from, std::size_t bytes, std::size_t larger) {
    void* to = mmap(nullptr, larger, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (to == MAP_FAILED) return nullptr;
    auto target = reinterpret_cast<mach_vm_address_t>(to);
    vm_prot_t current, maximum;
    const kern_return_t moved = mach_vm_remap(
        mach_task_self(), &target, bytes, 0, VM_FLAGS_FIXED | VM_FLAGS_OVERWRITE, mach_task_self(),
        reinterpret_cast<mach_vm_address_t>(from), FALSE, &current, &maximum, VM_INHERIT_DEFAULT);
    if (moved != KERN_SUCCESS) {
        munmap(to, larger);
        return nullptr;
    }
    munmap(from, bytes);
    return to;
}

#endif

}  // namespace

#if defined(_WIN32)

// Reserves up to `limit` bytes of address space, less when the system refuses
// that much (down to what is needed now), and commits the first `bytes`.
PageBlock::PageBlock(std::size_t bytes, std::size_t limit)
    : base_(nullptr), size_(round_up(bytes, kGranule)), reserved_(round_up(limit, kGranule)) {
    reserved_ = std::max(reserved_, size_);
    while (!(base_ = VirtualAlloc(nullptr, reserved_, MEM_RESERVE, PAGE_NOACCESS))) {
        if (reserved_ == size_) throw std::bad_alloc();
        reserved_ = std::max(size_, round_up(reserved_ / 2, kGranule));
    }
    if (!VirtualAlloc(base_, size_, MEM_COMMIT, PAGE_READWRITE)) {
        VirtualFree(base_, 0, MEM_RELEASE);
        throw std::bad_alloc();
    }
}

PageBlock::~PageBlock() { VirtualFree(base_, 0, MEM_RELEASE); }

void PageBlock::grow(std::size_t bytes) {
    const std::size_t larger = round_up(bytes, kGranule);
    if (larger > reserved_) throw std::bad_alloc();
    if (!VirtualAlloc(static_cast<char*>(base_) + size_, larger - size_, MEM_COMMIT,
                      PAGE_READWRITE)) {
        throw std::bad_alloc();
    }
    size_ = larger;
}

#else

PageBlock::PageBlock(std::size_t bytes, std::size_t /*limit*/)
    : base_(nullptr), size_(round_up(bytes, kGranule)), reserved_(size_) {
    base_ = map(size_);
}

PageBlock::~PageBlock() { munmap(base_, size_); }

void PageBlock::grow(std::size_t bytes) {
    const std::size_t larger = round_up(bytes, kGranule);
#if defined(__APPLE__)
    void* moved = move_into(base_, size_, larger);
    if (!moved) throw std::bad_alloc();
#else
    void* moved = mremap(base_, size_, larger, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) throw std::bad_alloc();
#endif
    base_ = moved;
    size_ = reserved_ = larger;
}

#endif

}  // namespace base
