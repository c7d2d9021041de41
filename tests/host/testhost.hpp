// The test host: stand-in libmx, libmex and libut (libmx.so, ...) plus what tests need
// to drive a shipped plug-in: arrays made in the test, a loader that dlopens the
// .mexa64 and calls its mexFunction, and a log of the host calls of each call.
//
// The error call throws testhost::HostError through the plug-in, ending its call
// the way a host does. mxCalloc blocks still live when a call ends are counted
// (and then released, as the host would).
#ifndef TESTHOST_TESTHOST_HPP
#define TESTHOST_TESTHOST_HPP

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "mex.h"

namespace testhost {

// What the error call throws; deliberately not a std::exception.
struct __attribute__((visibility("default"))) HostError {
    std::string identifier;
    std::string message;
};

struct ArrayDeleter {
    void operator()(mxArray* array) const;
};
using Array = std::unique_ptr<mxArray, ArrayDeleter>;

// A zero-filled array. Trailing singleton dimensions beyond the second are
// dropped and fewer than two dimensions padded with 1, as hosts do. On Linux a data
// block of 1 GiB or more is mapped without reserving memory, so that an input too
// large for the machine can be made as long as nothing writes it; null when even
// that fails.
Array numeric(mxClassID classid, std::vector<int> dims, mxComplexity complexity = mxREAL);
// The same with dimensions of any size, as a 64-bit host holds them; of one
// beyond 2^31-1, mxGetDimensions_700 refuses the array as GNU Octave's adapter
// does (gateway::Failure "tooLarge", which the plug-in raises as its own error).
Array wide(mxClassID classid, std::vector<std::size_t> dims, mxComplexity complexity = mxREAL);
Array scalar(double value);                        // 1 x 1 double
Array sparse(std::size_t rows, std::size_t cols);  // all-zero sparse double matrix
Array cell(std::vector<int> dims);                 // class mxCELL_CLASS, no data

// The dimensions of an array whose dimensions fit 32 bits.
std::vector<int> dims(const mxArray* array);
// Bytes per element of a class; 0 for classes without a numeric data block.
std::size_t element_size(mxClassID classid);
std::size_t element_count(const mxArray* array);
template <class T>
T* data(const mxArray* array) {
    return static_cast<T*>(mxGetData(array));
}

// Host operations in the order they were called since the last reset.
const std::vector<std::string>& calls();
void reset_calls();
// mxCalloc blocks taken and not yet released.
std::size_t live_blocks();

struct CallResult {
    std::vector<Array> outputs;  // the plhs slots after the call (null where unset)
    bool raised = false;         // the call ended with a host error
    std::string identifier, message;
    std::vector<std::string> calls;  // host operations made by the call
    std::size_t leaked_blocks = 0;   // mxCalloc blocks the plug-in left behind
    std::size_t polls = 0;           // times the call asked whether it was interrupted
    // True when the call created an array or took host memory.
    bool allocated() const;
};

class Plugin {
public:
    explicit Plugin(const std::string& path);  // dlopen; throws std::runtime_error
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // plhs has max(nlhs, 1) slots, as hosts provide.
    CallResult call(int nlhs, const std::vector<const mxArray*>& inputs) const;

private:
    void* handle_;
    void (*entry_)(int, mxArray**, int, const mxArray**);
};

// The plug-in at path, loaded on first use and kept loaded until the process ends, as
// a host session keeps it (libFuzzer, too, reads a module's coverage counters to the
// end). Throws std::runtime_error when it cannot be loaded.
const Plugin& loaded(const std::string& path);

// The plug-in that a host test program drives: the PLUGIN of its add_host_test, or
// the file that MEX_PLUGIN_UNDER_TEST names (a copy unpacked from a release, say).
const Plugin& plugin_under_test();
const std::string& plugin_under_test_path();

}  // namespace testhost

// 1 where the plug-ins are ELF objects. A host test that needs that (it replaces
// the plug-in's operator new by symbol interposition) is compiled only there, so
// that no other build reports it as skipped. Each plug-in file's exports and the
// libraries it needs are checked by tests/linux/check_elf.sh (the .mexa64) and
// tests/windows/check_pe.sh (the .mexw64).
#if defined(_WIN32) || defined(__APPLE__)
#define TESTHOST_ELF 0
#else
#define TESTHOST_ELF 1
#endif

#endif
