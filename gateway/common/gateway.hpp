// The one place where a plug-in's failures become host errors.
//
// An entry point does its work inside gateway::run(). run() catches what the body
// throws: Failure from validation, std::bad_alloc, any std::exception, Interrupted
// from a kernel that the user stopped. It raises the error through the flavour's
// hook (host_hooks.hpp) only after the catch block, when nothing that owns memory
// is alive, because the host may end the call without unwinding.
// No C++ exception leaves mexFunction (GNU Octave aborts when one does), except
// the host's own way of ending a call.
//
// gateway/ puts everything of its own in namespace gateway (base/: base), and a file's own
// helpers in an unnamed namespace; only what the host interface fixes is global
// (mex.h's declarations, mexFunction, mxArray_tag). Names: DEVELOPING.md, Names.
#ifndef GATEWAY_GATEWAY_HPP
#define GATEWAY_GATEWAY_HPP

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <utility>

#include "failure.hpp"
#include "host_hooks.hpp"
#include "mex.h"

namespace gateway {

// The error of a call, formatted once, to be raised when nothing owns memory.
inline void set_pending(PendingError& e, const char* plugin, const char* mnemonic,
                        const char* message, bool interrupted = false) {
    std::snprintf(e.identifier, sizeof e.identifier, "%s:%s", plugin, mnemonic);
    std::snprintf(e.message, sizeof e.message, "%s", message);
    e.interrupted = interrupted;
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

// An input's elements, as the type the entry point knows them to be.
template <class T>
const T* input_elements(const mxArray* input) {
    return static_cast<const T*>(input_data(input));
}

// A set of classes, one bit per mxClassID.
using ClassSet = std::uint32_t;

constexpr ClassSet class_set(mxClassID id) { return ClassSet{1} << static_cast<unsigned>(id); }

// Every class from `first` to `last`, in mex.h's order.
constexpr ClassSet class_range(mxClassID first, mxClassID last) {
    ClassSet set = 0;
    for (int id = first; id <= last; ++id) set |= class_set(static_cast<mxClassID>(id));
    return set;
}

constexpr ClassSet kNumericClasses = class_range(mxDOUBLE_CLASS, mxUINT64_CLASS);

inline bool in_class_set(ClassSet set, mxClassID id) {
    const auto bit = static_cast<unsigned>(id);
    return bit < 32 && ((set >> bit) & 1U) != 0;
}

// What an input must be, and the plug-in's own refusal of each way in which it is
// not: one mnemonic, and a message for each check, each given by the check's name:
//   InputRule("badX").of_classes(kNumericClasses, "x must be numeric.")
//                    .real("x must be real.").not_empty("x must not be empty.")
// A check without a message is left out, and its question unasked of the host.
class InputRule {
public:
    constexpr explicit InputRule(const char* mnemonic) : mnemonic_(mnemonic) {}
    constexpr InputRule of_classes(ClassSet classes, const char* refusal) const {
        InputRule rule = with(&InputRule::wrong_class_, refusal);
        rule.classes_ = classes;
        return rule;
    }
    constexpr InputRule real(const char* refusal) const {
        return with(&InputRule::complex_, refusal);
    }
    constexpr InputRule full(const char* refusal) const {
        return with(&InputRule::sparse_, refusal);
    }
    constexpr InputRule not_empty(const char* refusal) const {
        return with(&InputRule::empty_, refusal);
    }

    // Refuses an input that breaks the rule, asking the host its class, whether it
    // is complex, whether it is sparse and its element count, in that order.
    void require(const mxArray* input) const {
        if (wrong_class_ && !in_class_set(classes_, mxGetClassID(input)))
            fail(mnemonic_, wrong_class_);
        if (complex_ && mxIsComplex(input)) fail(mnemonic_, complex_);
        if (sparse_ && mxIsSparse(input)) fail(mnemonic_, sparse_);
        if (empty_ && element_count(input) == 0) fail(mnemonic_, empty_);
    }

private:
    // This rule with `refusal` as the message of one check.
    constexpr InputRule with(const char* InputRule::*check, const char* refusal) const {
        InputRule rule = *this;
        rule.*check = refusal;
        return rule;
    }

    const char* mnemonic_;
    ClassSet classes_ = 0;
    const char* wrong_class_ = nullptr;
    const char* complex_ = nullptr;
    const char* sparse_ = nullptr;
    const char* empty_ = nullptr;
};

inline void require(const mxArray* input, const InputRule& rule) { rule.require(input); }

// The first element (a complex one's real part) of an input that `rule` accepts.
inline double scalar_input(const mxArray* input, const InputRule& rule) {
    require(input, rule);
    return mxGetScalar(input);
}

// What a kernel's stop at the user's request (Ctrl-C) is thrown as, to run().
struct Interrupted {};

// Calls kernel(args..., the host's interrupt query). A kernel returns false when
// the query told it to stop; the call then ends as interrupted.
template <class Kernel, class... Args>
void call_kernel(Kernel&& kernel, Args&&... args) {
    if (!kernel(std::forward<Args>(args)..., host_interrupt_query())) throw Interrupted{};
}

template <class Body>
void run(const char* plugin, Body&& body) {
    PendingError pending;
    try {
        body();
        return;
    } catch (const Interrupted&) {
        set_pending(pending, plugin, "interrupted", "Interrupted.", true);
    } catch (const Failure& f) {
        set_pending(pending, plugin, f.mnemonic, f.message);
    } catch (const std::bad_alloc&) {
        set_pending(pending, plugin, kOutOfMemory.mnemonic, kOutOfMemory.message);
    } catch (const std::exception& e) {
        set_pending(pending, plugin, "internal", e.what());
    }
    host_raise(pending);
}

}  // namespace gateway

#endif
