// Stand-in libmx: arrays, queries and host memory, with a log of every call.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "array.hpp"
#include "dimensions.hpp"
#include "faults.hpp"
#include "testhost.hpp"

namespace testhost {
namespace {

// Every host function appends here through log_call, and Plugin::call clears it before the plug-in
// runs and copies it afterwards. A function-local static is built on first use, so the order in
// which the program's files are initialised does not matter.
std::vector<std::string>& call_log() {
    static std::vector<std::string> log;
    return log;
}

// The mxCalloc blocks not yet freed: mxCalloc inserts, mxFree erases, and release_blocks empties
// what a call leaves. Looking a pointer up here is how mxFree tells a block of its own from any
// other.
std::set<void*>& blocks() {
    static std::set<void*> live;
    return live;
}

// The table is indexed by the class id itself, so its order must follow the numbering of
// mxClassID. An id outside the range gives "unknown" instead of reading past the table.
const char* class_name(mxClassID classid) {
    static const char* const names[] = {"unknown", "cell",           "struct", "logical", "char",
                                        "void",    "double",         "single", "int8",    "uint8",
                                        "int16",   "uint16",         "int32",  "uint32",  "int64",
                                        "uint64",  "function_handle"};
    return classid >= 0 && classid <= mxFUNCTION_CLASS ? names[classid] : "unknown";
}

// Pads first, then strips, never going below two dimensions: {5} becomes {5,1}, {3,4,1,1} becomes
// {3,4}, and {2,1,3} keeps its inner 1. An empty list becomes {1,1}.
std::vector<std::size_t> normalised(std::vector<std::size_t> dims) {
    while (dims.size() < 2) dims.push_back(1);
    while (dims.size() > 2 && dims.back() == 1) dims.pop_back();
    return dims;
}

// A negative dimension counts as 0, as hosts take it.
std::vector<std::size_t> widened(const int* dims, int ndim) {
    std::vector<std::size_t> wide;
    // The sign is tested before the cast, since -1 cast straight to size_t would be an enormous
    // dimension.
    for (int i = 0; i < ndim; ++i)
        wide.push_back(dims[i] < 0 ? 0 : static_cast<std::size_t>(dims[i]));
    return wide;
}

// Null means failure only when bytes is not 0, which is why make tests the size together with the
// pointer.
void* zeroed(size_t bytes) { return bytes ? std::calloc(bytes, 1) : nullptr; }

#if defined(__linux__)
// The arrays a test makes from this size up are mapped without reserving memory for
// them (MAP_NORESERVE), so that inputs of 2^31 doubles, which the plug-ins must refuse
// before reading them, can be made on a machine with less memory than that: pages
// never written cost nothing.
constexpr size_t kMapFrom = size_t{1} << 30;

// mmap reports failure as MAP_FAILED, not null; it is translated here so that make can check
// mapped and calloc'ed blocks alike.
void* mapped_zeros(size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}
// The block is null for the imaginary part of a real array, or where a mapping failed. munmap
// needs the length again, hence the size kept in the array's mapped field.
void unmap(void* block, size_t bytes) {
    if (block) munmap(block, bytes);
}
#else
// With the threshold at the largest size_t, make sends practically every array to calloc; a
// request of exactly that size gets null, an ordinary failure.
constexpr size_t kMapFrom = SIZE_MAX;
void* mapped_zeros(size_t) { return nullptr; }
void unmap(void*, size_t) {}
#endif

// One state for the whole process: the armed failure and the counters that the functions in
// testhost::faults report.
struct FaultState {
    size_t countdown = 0;  // host allocations until the armed failure; 0: none armed
    // Stays true after the failure until fail_host_allocation is called again, so a test can ask
    // after the call whether its failure was reached.
    bool failed = false;
    size_t allocations = 0;
    // Raised in make and lowered in ArrayDeleter, for the arrays of tests and plug-ins alike.
    size_t live_arrays = 0;
};

FaultState& fault_state() {
    static FaultState state;
    return state;
}

// Counts one host allocation; true when it is the one armed to fail.
bool allocation_fails() {
    FaultState& f = fault_state();
    ++f.allocations;
    // Armed with 2, the first allocation lowers the countdown to 1 and succeeds, and the second
    // lowers it to 0 and fails. As 0 also means disarmed, later allocations succeed again: one
    // arming gives one failure.
    if (f.countdown == 0 || --f.countdown > 0) return false;
    f.failed = true;
    return true;
}

// Returns null when the block cannot be had (the caller decides what that means).
// made_by_test: an array that a test makes, not the plug-in (see kMapFrom).
mxArray* make(mxClassID classid, std::vector<std::size_t> dims, bool complex, bool sparse,
              bool made_by_test = false) {
    auto* a = new mxArray_tag{classid, normalised(std::move(dims)), {}, complex, sparse, nullptr,
                              nullptr};
    // Counted before the storage is asked for, because the failure path below goes through
    // ArrayDeleter, which counts it down again.
    ++fault_state().live_arrays;
    // The int copy that mxGetDimensions_700 hands out. A dimension beyond INT_MAX is clamped here,
    // so the copy is exact only when all dimensions fit; that function checks the full ones first.
    for (std::size_t d : a->dims) a->narrow.push_back(d > INT_MAX ? INT_MAX : static_cast<int>(d));
    size_t count = testhost::element_count(a);
    // A sparse matrix stores no zeros; give it one element of storage.
    size_t bytes = element_size(classid) * (sparse ? 1 : count);
    if (made_by_test && bytes >= kMapFrom) {
        // Set before mapping, so that the deleter uses munmap even when only one of the two parts
        // could be had.
        a->mapped = bytes;
        a->real = mapped_zeros(bytes);
        if (complex) a->imag = mapped_zeros(bytes);
    } else {
        a->real = zeroed(bytes);
        if (complex) a->imag = zeroed(bytes);
    }
    // Null data is normal when bytes is 0, as for an empty array or a cell. Otherwise a missing
    // part fails the whole array, and the deleter gives back the part that was obtained.
    if (bytes && (!a->real || (complex && !a->imag))) {
        ArrayDeleter{}(a);
        return nullptr;
    }
    return a;
}

// Reads the real part only. Logicals are stored as bytes and chars as 16-bit units; 64-bit
// integers beyond 2^53 may be rounded. Classes without a data block give 0.0, and the caller must
// make sure that element i exists.
double element_as_double(const mxArray* a, size_t i) {
    switch (a->classid) {
        case mxDOUBLE_CLASS:
            return static_cast<const double*>(a->real)[i];
        case mxSINGLE_CLASS:
            return static_cast<const float*>(a->real)[i];
        case mxINT8_CLASS:
            return static_cast<const int8_t*>(a->real)[i];
        case mxUINT8_CLASS:
            return static_cast<const uint8_t*>(a->real)[i];
        case mxLOGICAL_CLASS:
            return static_cast<const uint8_t*>(a->real)[i];
        case mxINT16_CLASS:
            return static_cast<const int16_t*>(a->real)[i];
        case mxUINT16_CLASS:
            return static_cast<const uint16_t*>(a->real)[i];
        case mxCHAR_CLASS:
            return static_cast<const uint16_t*>(a->real)[i];
        case mxINT32_CLASS:
            return static_cast<const int32_t*>(a->real)[i];
        case mxUINT32_CLASS:
            return static_cast<const uint32_t*>(a->real)[i];
        case mxINT64_CLASS:
            return static_cast<double>(static_cast<const int64_t*>(a->real)[i]);
        case mxUINT64_CLASS:
            return static_cast<double>(static_cast<const uint64_t*>(a->real)[i]);
        default:
            return 0.0;
    }
}

}  // namespace

size_t element_size(mxClassID classid) {
    switch (classid) {
        case mxDOUBLE_CLASS:
        case mxINT64_CLASS:
        case mxUINT64_CLASS:
            return 8;
        case mxSINGLE_CLASS:
        case mxINT32_CLASS:
        case mxUINT32_CLASS:
            return 4;
        case mxINT16_CLASS:
        case mxUINT16_CLASS:
        case mxCHAR_CLASS:
            return 2;
        case mxINT8_CLASS:
        case mxUINT8_CLASS:
        case mxLOGICAL_CLASS:
            return 1;
        default:
            // Cells, structs and function handles end here; with 0 bytes per element, make asks
            // for no storage for them, whatever their dimensions.
            return 0;
    }
}

namespace detail {
// The host functions call this before doing anything that can raise, so a call that fails is still
// in the log, as its last entry when nothing follows.
void log_call(const char* operation) { call_log().emplace_back(operation); }

// The exception unwinds through the plug-in's own frames, running their destructors, up to the
// catch in Plugin::call.
void raise(const std::string& identifier, const std::string& message) {
    throw HostError{identifier, message};
}
}  // namespace detail

// The mapped field decides how the data goes back: non-zero, it is the length that each part was
// mapped with; zero, both parts came from calloc, and free accepts a null imaginary part.
void ArrayDeleter::operator()(mxArray* array) const {
    if (array->mapped) {
        unmap(array->real, array->mapped);
        unmap(array->imag, array->mapped);
    } else {
        std::free(array->real);
        std::free(array->imag);
    }
    delete array;
    --fault_state().live_arrays;
}

namespace faults {
// 1 fails the next allocation and 0 disarms. Clearing the flag makes host_allocation_failed speak
// of the latest arming only.
void fail_host_allocation(size_t nth) {
    fault_state().countdown = nth;
    fault_state().failed = false;
}
bool host_allocation_failed() { return fault_state().failed; }
size_t host_allocations() { return fault_state().allocations; }
size_t live_arrays() { return fault_state().live_arrays; }
}  // namespace faults

Array numeric(mxClassID classid, std::vector<int> dims, mxComplexity complexity) {
    return wide(classid, widened(dims.data(), static_cast<int>(dims.size())), complexity);
}

// The last argument marks the array as the test's own, which allows mapping. allocation_fails is
// not asked, so making inputs neither uses up an armed failure nor adds to host_allocations.
Array wide(mxClassID classid, std::vector<std::size_t> dims, mxComplexity complexity) {
    return Array(make(classid, std::move(dims), complexity == mxCOMPLEX, false, true));
}

Array scalar(double value) {
    // Writing through data calls mxGetData, which logs an entry; Plugin::call clears the log
    // before it enters the plug-in, so this does not show in its result.
    Array a = numeric(mxDOUBLE_CLASS, {1, 1});
    *data<double>(a.get()) = value;
    return a;
}

Array sparse(std::size_t rows, std::size_t cols) {
    return Array(make(mxDOUBLE_CLASS, {rows, cols}, false, true));
}

Array cell(std::vector<int> dims) { return numeric(mxCELL_CLASS, std::move(dims)); }

std::vector<int> dims(const mxArray* array) { return array->narrow; }

// The product of the full dimensions, not the clamped ones; any 0 among them makes the array
// empty.
size_t element_count(const mxArray* array) {
    size_t count = 1;
    for (std::size_t d : array->dims) count *= d;
    return count;
}

const std::vector<std::string>& calls() { return call_log(); }
void reset_calls() { call_log().clear(); }
size_t live_blocks() { return blocks().size(); }

namespace detail {
// The count is taken before the blocks are freed, and the set is emptied afterwards so that no
// later mxFree can match a stale pointer.
size_t release_blocks() {
    size_t left = blocks().size();
    for (void* b : blocks()) std::free(b);
    blocks().clear();
    return left;
}
}  // namespace detail

}  // namespace testhost

using testhost::detail::log_call;

extern "C" {

double* mxGetPr(const mxArray* array) {
    log_call("mxGetPr");
    return static_cast<double*>(array->real);
}

void* mxGetData(const mxArray* array) {
    log_call("mxGetData");
    return array->real;
}

int mxGetNumberOfDimensions_700(const mxArray* array) {
    log_call("mxGetNumberOfDimensions_700");
    return static_cast<int>(array->dims.size());
}

const int* mxGetDimensions_700(const mxArray* array) {
    log_call("mxGetDimensions_700");
    // Must come before the return: the clamped copy would otherwise pass 2^31 off as 2^31-1, and
    // the plug-in would compute with a wrong size.
    gateway::require_32_bit_dimensions(array->dims.data(), array->dims.size());
    return array->narrow.data();
}

mxClassID mxGetClassID(const mxArray* array) {
    log_call("mxGetClassID");
    return array->classid;
}

bool mxIsClass(const mxArray* array, const char* name) {
    log_call("mxIsClass");
    // Only the exact class name matches; a category such as "numeric" is false for every array.
    return std::strcmp(testhost::class_name(array->classid), name) == 0;
}

bool mxIsComplex(const mxArray* array) {
    log_call("mxIsComplex");
    return array->complex;
}

bool mxIsSparse(const mxArray* array) {
    log_call("mxIsSparse");
    return array->sparse;
}

double mxGetScalar(const mxArray* array) {
    log_call("mxGetScalar");
    // An empty array, or a class without data, gives 0.0 instead of reading an element that is not
    // there.
    return array->real && testhost::element_count(array) > 0 ? testhost::element_as_double(array, 0)
                                                             : 0.0;
}

mxArray* mxCreateNumericArray_700(int ndim, const int* dims, mxClassID classid, mxComplexity flag) {
    log_call("mxCreateNumericArray_700");
    mxArray* a =
        testhost::allocation_fails()
            ? nullptr
            : testhost::make(classid, testhost::widened(dims, ndim), flag == mxCOMPLEX, false);
    if (!a) testhost::detail::raise("testhost:nomem", "Out of memory.");
    return a;
}

mxArray* mxCreateDoubleMatrix_700(int m, int n, mxComplexity flag) {
    log_call("mxCreateDoubleMatrix_700");
    const int mn[2] = {m, n};
    mxArray* a =
        testhost::allocation_fails()
            ? nullptr
            : testhost::make(mxDOUBLE_CLASS, testhost::widened(mn, 2), flag == mxCOMPLEX, false);
    if (!a) testhost::detail::raise("testhost:nomem", "Out of memory.");
    return a;
}

void* mxCalloc(size_t count, size_t size) {
    log_call("mxCalloc");
    void* block =
        testhost::allocation_fails() ? nullptr : std::calloc(count ? count : 1, size ? size : 1);
    if (!block) testhost::detail::raise("testhost:nomem", "Out of memory.");
    testhost::blocks().insert(block);
    return block;
}

void mxFree(void* block) {
    log_call("mxFree");
    if (!block) return;
    // Erased before it is freed, so a second mxFree of the same block finds nothing and raises an
    // error instead of reaching std::free.
    if (testhost::blocks().erase(block) == 0) {
        testhost::detail::raise("testhost:badFree", "mxFree of a block not taken with mxCalloc.");
    }
    std::free(block);
}

}  // extern "C"
