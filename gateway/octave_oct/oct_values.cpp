// The native Octave flavour (.oct) of the host operations, on Octave's own values.
//
// An input is the caller's octave_value, shared (Octave counts references), so
// its elements are read where the caller keeps them. An output is an Octave
// array made on a block that is zeroed with memset (on huge pages where large),
// not filled element by element, and that the kernel writes in place; the same
// value is returned, so nothing is copied or converted after the call.
// Everything a call creates belongs to its Call, released when the call ends,
// whichever way it ends; an error or an interrupt is raised after that (see
// call(), and host_hooks.cpp).
#include "oct_values.hpp"

#include <octave/boolNDArray.h>
#include <octave/dNDArray.h>
#include <octave/fNDArray.h>
#include <octave/int16NDArray.h>
#include <octave/int32NDArray.h>
#include <octave/int64NDArray.h>
#include <octave/int8NDArray.h>
#include <octave/oct.h>
#include <octave/uint16NDArray.h>
#include <octave/uint32NDArray.h>
#include <octave/uint64NDArray.h>
#include <octave/uint8NDArray.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dimensions.hpp"
#include "failure.hpp"
#include "host_hooks.hpp"
#include "huge_pages.hpp"
#include "oct_call.hpp"
#include "octave_interrupt.hpp"

namespace {

// Keeps an array of Octave's alive for as long as a pointer into it is used.
struct Holder {
    virtual ~Holder() = default;
};

template <class Typed>
struct Held : Holder {
    explicit Held(Typed a) : array(std::move(a)) {}
    Typed array;
};

}  // namespace

// An input or an output of the current call.
struct mxArray_tag {
    explicit mxArray_tag(octave_value v, void* elements = nullptr)
        : value(std::move(v)), dims(value.dims()), data(elements) {}

    octave_value value;
    dim_vector dims;
    void* data;                      // its elements once asked for (an output's from the start)
    std::unique_ptr<Holder> holder;  // what keeps an input's elements where data points
    std::vector<int> narrow;         // its 32-bit dimensions once asked for
    int class_id = -1;               // once asked for
};

namespace {

// Everything one call owns. The current one is the innermost alive.
class Call {
public:
    Call() : outer_(current_) { current_ = this; }
    ~Call() {
        for (void* block : blocks_) std::free(block);
        current_ = outer_;
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    static Call& current() { return *current_; }

    mxArray_tag* adopt(octave_value value, void* data = nullptr) {
        arrays_.push_back(std::make_unique<mxArray_tag>(std::move(value), data));
        return arrays_.back().get();
    }

    void* calloc_block(std::size_t count, std::size_t size) {
        void* block = std::calloc(count, size);
        if (!block && count && size) throw std::bad_alloc();
        try {
            blocks_.push_back(block);
        } catch (...) {
            std::free(block);
            throw;
        }
        return block;
    }

    void free_block(void* block) {
        const auto found = std::find(blocks_.rbegin(), blocks_.rend(), block);
        if (found == blocks_.rend()) return;
        blocks_.erase(std::next(found).base());
        std::free(block);
    }

private:
    static Call* current_;
    Call* outer_;
    std::vector<std::unique_ptr<mxArray_tag>> arrays_;
    std::vector<void*> blocks_;
};

Call* Call::current_ = nullptr;

// Class identifiers (gateway/common/mex.h's values, which are also Octave's) by
// Octave's class name; any other class is mxUNKNOWN_CLASS.
struct ClassName {
    const char* name;
    int id;
};
constexpr ClassName kClasses[] = {
    {"cell", mxCELL_CLASS},     {"struct", mxSTRUCT_CLASS}, {"logical", mxLOGICAL_CLASS},
    {"char", mxCHAR_CLASS},     {"double", mxDOUBLE_CLASS}, {"single", mxSINGLE_CLASS},
    {"int8", mxINT8_CLASS},     {"uint8", mxUINT8_CLASS},   {"int16", mxINT16_CLASS},
    {"uint16", mxUINT16_CLASS}, {"int32", mxINT32_CLASS},   {"uint32", mxUINT32_CLASS},
    {"int64", mxINT64_CLASS},   {"uint64", mxUINT64_CLASS}, {"function_handle", mxFUNCTION_CLASS},
};

int class_of(const octave_value& value) {
    const std::string name = value.class_name();
    for (const ClassName& c : kClasses) {
        if (name == c.name) return c.id;
    }
    return mxUNKNOWN_CLASS;
}

// The elements of `typed`, an input's array of one class, kept alive with it.
template <class Typed>
void* held_elements(mxArray_tag& array, Typed typed) {
    auto held = std::make_unique<Held<Typed>>(std::move(typed));
    void* elements = const_cast<void*>(static_cast<const void*>(held->array.data()));
    array.holder = std::move(held);
    return elements;
}

// The Octave array type of a class whose elements have the host's layout.
template <class TypedArray>
struct Kind {
    using Typed = TypedArray;
};

// visit(Kind<...>()) for the classes of logical and real numeric arrays;
// otherwise(), for any other class.
template <class Visit, class Otherwise>
auto with_kind(int class_id, Visit&& visit, Otherwise&& otherwise) {
    switch (class_id) {
        case mxLOGICAL_CLASS:
            return visit(Kind<boolNDArray>());
        case mxDOUBLE_CLASS:
            return visit(Kind<NDArray>());
        case mxSINGLE_CLASS:
            return visit(Kind<FloatNDArray>());
        case mxINT8_CLASS:
            return visit(Kind<int8NDArray>());
        case mxUINT8_CLASS:
            return visit(Kind<uint8NDArray>());
        case mxINT16_CLASS:
            return visit(Kind<int16NDArray>());
        case mxUINT16_CLASS:
            return visit(Kind<uint16NDArray>());
        case mxINT32_CLASS:
            return visit(Kind<int32NDArray>());
        case mxUINT32_CLASS:
            return visit(Kind<uint32NDArray>());
        case mxINT64_CLASS:
            return visit(Kind<int64NDArray>());
        case mxUINT64_CLASS:
            return visit(Kind<uint64NDArray>());
        default:
            return otherwise();
    }
}

// An input's elements, shared with the caller's array: null for the classes
// whose host layout differs from Octave's (complex, sparse, char) and for
// those without elements.
void* input_elements(mxArray_tag& array) {
    const octave_value& v = array.value;
    if (v.iscomplex() || v.issparse()) return nullptr;
    return with_kind(
        gateway::oct::class_id(&array),
        [&](auto kind) {
            using Typed = typename decltype(kind)::Typed;
            return held_elements(array, octave_value_extract<Typed>(v));
        },
        []() -> void* { return nullptr; });
}

// Releases a block from std::allocator until an Octave array owns it.
template <class T>
struct Deallocate {
    std::size_t count;
    void operator()(T* block) const { std::allocator<T>().deallocate(block, count); }
};

// Outputs of this many bytes and more are advised for huge pages before they are
// zeroed: a large new block costs its page faults more than its writes (128 MiB:
// 0.083 s on base pages, 0.012 s on huge ones). Below it, blocks come mostly from
// memory the heap has already mapped, where advice would only cost a system call.
constexpr std::size_t kHugePageOutput = std::size_t{4} << 20;

// A new zero-filled Octave value of dimensions dv, of a kind of with_kind,
// owned by the current call. Its elements are a block of std::allocator's (the
// allocator an Octave array releases its elements with), a large one advised for
// huge pages, zeroed with memset, not element by element, and then given to the
// array.
//
// The value is made by Octave's own constructor, in Octave's library: a value
// made here would carry this file's copy of its type's virtual table (the
// integer types' are inline in Octave's headers), and Octave would crash on
// using it once the plug-in is unloaded. That constructor makes a 1 x 1 array
// Octave's scalar at once, so the elements are asked of the value.
template <class Kind>
mxArray_tag* created(const dim_vector& dv) {
    using T = typename Kind::Typed::element_type;
    const auto count = static_cast<std::size_t>(dv.safe_numel());
    std::unique_ptr<T, Deallocate<T>> block(std::allocator<T>().allocate(count),
                                            Deallocate<T>{count});
    const std::size_t bytes = count * sizeof(T);
    if (bytes >= kHugePageOutput) base::advise_huge_pages(block.get(), bytes);
    std::memset(static_cast<void*>(block.get()), 0, bytes);
    const typename Kind::Typed typed(Array<T>(block.get(), dv));
    static_cast<void>(block.release());  // the array's now
    const octave_value value(typed);
    void* elements = const_cast<void*>(value.mex_get_data());
    return Call::current().adopt(value, elements);
}

mxArray_tag* created_of_class(const dim_vector& dv, int class_id) {
    return with_kind(
        class_id, [&](auto kind) { return created<decltype(kind)>(dv); },
        []() -> mxArray_tag* { gateway::fail("internal", "Outputs must be logical or numeric."); });
}

// The call's inputs, each a view of the caller's argument. Their size, class
// and shape are Octave's answers for the value as it is (a range or a diagonal
// matrix is not expanded for them); their elements are converted only when
// asked for (data()).
std::vector<const mxArray_tag*> input_views(Call& call, const octave_value_list& args) {
    std::vector<const mxArray_tag*> inputs;
    inputs.reserve(static_cast<std::size_t>(args.length()));
    for (octave_idx_type i = 0; i < args.length(); ++i) inputs.push_back(call.adopt(args(i)));
    return inputs;
}

// The values of the outputs set: nargout of them (some maybe undefined, which
// Octave then reports), or the first one alone for a call that asked for none.
octave_value_list returned_values(const std::vector<mxArray_tag*>& outputs, int nargout) {
    const int count = nargout > 0 ? nargout : (outputs[0] ? 1 : 0);
    octave_value_list values(count);
    for (int i = 0; i < count; ++i) {
        if (!outputs[static_cast<std::size_t>(i)]) continue;
        values(i) = outputs[static_cast<std::size_t>(i)]->value;
    }
    return values;
}

// The call itself. The outputs are Octave's values already, shared with the list
// returned: when this returns, or the plug-in's error leaves it, the Call has
// released all else.
octave_value_list called(const octave_value_list& args, int nargout) {
    Call call;
    std::vector<const mxArray_tag*> inputs = input_views(call, args);
    std::vector<mxArray_tag*> outputs(static_cast<std::size_t>(nargout > 0 ? nargout : 1), nullptr);
    gateway::oct::call_entry(nargout, outputs.data(), static_cast<int>(inputs.size()),
                             inputs.data());
    return returned_values(outputs, nargout);
}

}  // namespace

octave_value_list gateway::oct::call(const char* name, const octave_value_list& args, int nargout) {
    try {
        return called(args, nargout);
    } catch (const PendingError& error) {
        if (error.interrupted) end_with_pending_octave_interrupt();
        error_with_id(error.identifier, "%s: %s", name, error.message);
    }
}

void* gateway::oct::data(const mxArray_tag* array) {
    auto& a = const_cast<mxArray_tag&>(*array);
    if (!a.data) a.data = input_elements(a);
    return a.data;
}

int gateway::oct::dimension_count(const mxArray_tag* array) {
    return static_cast<int>(array->dims.ndims());
}

const int* gateway::oct::dimensions(const mxArray_tag* array) {
    auto& a = const_cast<mxArray_tag&>(*array);
    if (a.narrow.empty()) {
        std::vector<octave_idx_type> wide(static_cast<std::size_t>(a.dims.ndims()));
        for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = a.dims(static_cast<int>(i));
        gateway::require_32_bit_dimensions(wide.data(), wide.size());
        a.narrow.assign(wide.begin(), wide.end());
    }
    return a.narrow.data();
}

int gateway::oct::class_id(const mxArray_tag* array) {
    auto& a = const_cast<mxArray_tag&>(*array);
    if (a.class_id < 0) a.class_id = class_of(a.value);
    return a.class_id;
}

bool gateway::oct::is_class(const mxArray_tag* array, const char* name) {
    return array->value.class_name() == name;
}

bool gateway::oct::is_complex(const mxArray_tag* array) { return array->value.iscomplex(); }

bool gateway::oct::is_sparse(const mxArray_tag* array) { return array->value.issparse(); }

// The first element as a double (a complex one's real part, a char's code);
// 0 for an array without elements.
double gateway::oct::scalar(const mxArray_tag* array) {
    if (array->value.isempty()) return 0.0;
    const octave_value first = array->value.fast_elem_extract(0);
    if (!first.is_defined()) return 0.0;
    if (first.iscomplex()) return first.complex_value().real();
    return first.double_value(true);
}

mxArray_tag* gateway::oct::create_numeric(int ndim, const int* dims, int class_id) {
    dim_vector dv;
    dv.resize(std::max(ndim, 2), 1);
    for (int i = 0; i < ndim; ++i) dv(i) = std::max(dims[i], 0);
    // Octave's or the allocator's refusal of the memory: bad_alloc, or an
    // execution_exception for a size beyond its index type.
    return gateway::or_out_of_memory([&] { return created_of_class(dv, class_id); });
}

void* gateway::oct::calloc_block(std::size_t count, std::size_t size) {
    return Call::current().calloc_block(count, size);
}

void gateway::oct::free_block(void* block) { Call::current().free_block(block); }
