// Out of memory on demand in the test host, and a count of the arrays alive: for
// tests of what a plug-in does, and leaves behind, when an allocation fails.
#ifndef TESTHOST_FAULTS_HPP
#define TESTHOST_FAULTS_HPP

#include <cstddef>

namespace testhost::faults {

// Makes the nth host allocation from now on fail (1: the next one), the way a
// host out of memory fails it: the call ends with the host error
// "testhost:nomem" "Out of memory.". Host allocations are the plug-ins' calls of
// mxCreateNumericArray_700, mxCreateDoubleMatrix_700 and mxCalloc. 0 disarms.
void fail_host_allocation(std::size_t nth);
// True once the failure armed by the last fail_host_allocation has happened.
bool host_allocation_failed();
// Host allocations made since the program started (each failed one included).
std::size_t host_allocations();
// Arrays alive, whether made by a test or by a plug-in.
std::size_t live_arrays();

}  // namespace testhost::faults

#endif
