// Scratch memory that the loaded plug-ins take from the process, made to fail on
// demand: for tests of what a plug-in does, and leaves behind, when it cannot
// have its scratch.
//   ELF builds (Linux), heap_faults.cpp: linking it into a test program replaces
//     the process's operator new and delete (all forms) and the C library's mmap,
//     mremap and munmap; the requests made from a loaded .mexa64 are counted, may
//     be made to fail, and are tracked until released. A request is attributed
//     to a plug-in by the address it was made from (dladdr).
//   Windows builds, heap_faults_windows.cpp: the same for the VirtualAlloc and
//     VirtualFree calls of the plug-ins given to watch().
#ifndef TESTHOST_HEAP_FAULTS_HPP
#define TESTHOST_HEAP_FAULTS_HPP

#include <cstddef>

namespace testhost::heap {

#ifdef _WIN32
// Counts and fails, from now on, the page requests of the loaded plug-in at
// this path. Throws std::runtime_error when it is not loaded or takes no pages.
void watch(const char* plugin_path);
#endif

// Makes the nth plug-in request from now on fail (1: the next one) as the
// process does when it is out of memory: operator new throws std::bad_alloc,
// mmap and mremap return MAP_FAILED, VirtualAlloc null. 0 disarms.
void arm(std::size_t nth);
// As arm(), but the nth request and every one after it fail: the process has
// run out for good.
void arm_from(std::size_t nth);
// True once the failure armed by the last arm() or arm_from() has happened.
bool failed();
// Plug-in requests made since the program started (each failed one included).
std::size_t requests();
// Plug-in blocks and mappings not yet released.
int live();

}  // namespace testhost::heap

#endif
