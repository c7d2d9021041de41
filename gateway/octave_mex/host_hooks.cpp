// The hooks of GNU Octave's .mex flavour (host_hooks.hpp): its interrupt query is
// Octave's flag, as in the .oct flavour (gateway/octave_common/octave_interrupt.cpp);
// errors are Octave's mexErrMsgIdAndTxt. This file includes Octave's header, never ours.
#include "host_hooks.hpp"

#include <mex.h>

#include <cstdlib>

#include "failure.hpp"
#include "octave_interrupt.hpp"

namespace {

// Whether Octave copies an output into an array of its own as the call returns.
// An Octave built with std::pmr hands a double or single output's block over
// instead; the other classes it copies always.
bool copied_on_return(const mxArray* array) {
#if defined(OCTAVE_HAVE_STD_PMR_POLYMORPHIC_ALLOCATOR)
    return !mxIsDouble(array) && !mxIsSingle(array);
#else
    static_cast<void>(array);
    return true;
#endif
}

// Whether a block for each copy of the arrays can be had, all at once; each is
// given back. Blocks this large are mapped by malloc and never touched: they take
// address space and commit charge for a moment, no memory.
bool copies_can_be_had(mxArray* const* arrays, int count) {
    if (count == 0) return true;
    const std::size_t bytes = copied_on_return(arrays[0])
                                  ? mxGetNumberOfElements(arrays[0]) * mxGetElementSize(arrays[0])
                                  : 0;
    void* block = bytes ? std::malloc(bytes) : nullptr;
    if (bytes && !block) return false;
    const bool rest = copies_can_be_had(arrays + 1, count - 1);
    std::free(block);
    return rest;
}

}  // namespace

// Octave releases the call's mxMalloc and mxCalloc blocks itself, whichever way
// the call ends.
void gateway::host_raise(const PendingError& error) {
    if (error.interrupted) end_with_pending_octave_interrupt();
    mexErrMsgIdAndTxt(error.identifier, "%s", error.message);
}

// When mexFunction returns, Octave's MEX interface copies every output into an
// Octave array of its own while the outputs still exist, and a copy that cannot
// be had ends the call with Octave's "Octave:bad-alloc", after all the work.
// Asked with the outputs made and nothing else of the call taken yet (its scratch
// comes later and is released before the copies), blocks of the copies' sizes
// that cannot be had now cannot be had then: the call is refused before its work.
// The entry points' arrays are Octave's own.
void gateway::host_outputs_made(mxArray_tag* const* outputs, int count) {
    if (!copies_can_be_had(reinterpret_cast<mxArray* const*>(outputs), count)) {
        fail(kOutOfMemory.mnemonic, kOutOfMemory.message);
    }
}
