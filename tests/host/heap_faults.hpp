// Scratch memory that the loaded plug-ins take from the process, made to fail on
// demand: for tests of what a plug-in does, and leaves behind, when it cannot
// have its scratch. Linking heap_faults.cpp into a test program replaces the
// process's operator new and delete (all forms) and the C library's mmap,
// mremap and munmap; the requests made from a loaded .mexa64 are counted, may be made to
// fail, and are tracked until released. ELF builds (Linux) only: a request is
// attributed to a plug-in by the address it was made from (dladdr).
#ifndef TESTHOST_HEAP_FAULTS_HPP
#define TESTHOST_HEAP_FAULTS_HPP

#include <cstddef>

namespace testhost::heap {

// Makes the nth plug-in request from now on fail (1: the next one) as the
// process does when it is out of memory: operator new throws std::bad_alloc,
// mmap and mremap return MAP_FAILED. 0 disarms.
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
