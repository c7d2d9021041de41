// For the kernels' tests: a query that makes a kernel run its polled loops (the ones
// that ship) and never says stop.
#ifndef TESTS_SUPPORT_NEVER_INTERRUPTED_HPP
#define TESTS_SUPPORT_NEVER_INTERRUPTED_HPP

inline bool NeverInterrupted() { return false; }

#endif
