// The test host's array record and its shared call log (internal to tests/host).
#ifndef TESTHOST_ARRAY_HPP
#define TESTHOST_ARRAY_HPP

#include <cstddef>
#include <string>
#include <vector>

#include "mex.h"

struct mxArray_tag {
    mxClassID classid;
    std::vector<std::size_t> dims;  // at least two, no trailing singletons beyond the second
    std::vector<int> narrow;        // dims as the 32-bit interface gives them, where they fit
    bool complex;
    bool sparse;
    void* real;  // zero-filled block, or null for classes without data
    void* imag;
    std::size_t mapped = 0;  // bytes of each block when mapped rather than taken from malloc
};

namespace testhost::detail {
// Appends one host operation's name to the log (exported by libmx for libmex).
void log_call(const char* operation);
// Ends the plug-in's call with a host error (what the error call and a failed
// allocation do).
[[noreturn]] void raise(const std::string& identifier, const std::string& message);
// Releases the mxCalloc blocks a call left behind, as hosts do; returns their count.
size_t release_blocks();
}  // namespace testhost::detail

#endif
