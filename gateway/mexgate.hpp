// The one place where a plug-in's failures become host errors.
//
// An entry point does its work inside mexgate::run(), which catches what the
// body throws (Failure from validation, std::bad_alloc, any std::exception,
// Interrupted from a kernel the user stopped), leaves the catch block so that
// nothing owning memory is alive, and only then calls mexErrMsgIdAndTxt: the
// host may end the call without unwinding. No C++ exception leaves mexFunction
// (GNU Octave aborts when one does) except the host's own way of ending a call.
//
// gateway/ puts everything of its own in namespace mexgate (base/: kernelkit), and a file's own
// helpers in an unnamed namespace; only what the host interface fixes is global
// (mex.h's declarations, mexFunction, mxArray_tag). Functions are snake_case,
// types CamelCase, constants kName; the host's mx*/mex* names are its own.
#ifndef MEXGATE_MEXGATE_HPP
#define MEXGATE_MEXGATE_HPP

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>

#include "base_names.hpp"
#include "failure.hpp"
#include "host_interrupt.hpp"
#include "mex.h"

namespace mexgate {

// Everything needed to raise the error, copied out of the exception.
struct PendingError {
    char identifier[128];
    char message[256];
};

inline void set_pending(PendingError& e, const char* plugin, const char* mnemonic,
                        const char* message) {
    std::snprintf(e.identifier, sizeof e.identifier, "%s:%s", plugin, mnemonic);
    std::snprintf(e.message, sizeof e.message, "%s", message);
}

// What a host call that may need memory gives, its failure being this plug-in's
// out of memory. A host reports memory it cannot give with an error of its own;
// GNU Octave's is a std::exception, which run() would otherwise raise again as
// "internal" with the host's message.
template <class HostCall>
auto or_out_of_memory(HostCall&& call) {
    try {
        return call();
    } catch (const std::exception&) {
        fail("outOfMemory", "Out of memory.");
    }
}

inline void* host_calloc(std::size_t count, std::size_t size) {
    return or_out_of_memory([&] { return mxCalloc(count, size); });
}

// An input's elements. A host may have to convert an input to give them (GNU
// Octave expands a range or a diagonal matrix).
inline const void* input_data(const mxArray* input) {
    return or_out_of_memory([&]() -> const void* { return mxGetData(input); });
}

// An array's number of elements, from its 32-bit dimension vector: reading it
// there lets the host refuse (tooLarge) a dimension that the interface cannot
// hold, even in an array without elements.
inline std::uint64_t element_count(const mxArray* array) {
    const int ndim = mxGetNumberOfDimensions_700(array);
    const int* dims = mxGetDimensions_700(array);
    std::uint64_t count = 1;
    for (int i = 0; i < ndim; ++i) count *= static_cast<std::uint64_t>(dims[i]);
    return count;
}

// What a kernel's stop at the user's request (Ctrl-C) is thrown as, to run().
struct Interrupted {};

// Ends the call of a kernel that stopped because the user interrupted it.
[[noreturn]] inline void throw_interrupted() { throw Interrupted{}; }

template <class Body>
void run(const char* plugin, Body&& body) {
    PendingError pending;
    bool stopped = false;
    try {
        body();
        return;
    } catch (const Interrupted&) {
        set_pending(pending, plugin, "interrupted", "Interrupted.");
        stopped = true;
    } catch (const Failure& f) {
        set_pending(pending, plugin, f.mnemonic, f.message);
    } catch (const std::bad_alloc&) {
        set_pending(pending, plugin, "outOfMemory", "Out of memory.");
    } catch (const std::exception& e) {
        set_pending(pending, plugin, "internal", e.what());
    }
    if (stopped) host_end_interrupted();
    mexErrMsgIdAndTxt(pending.identifier, "%s", pending.message);
}

}  // namespace mexgate

#endif
