// One fuzz input run as a call of a plug-in through the test host, checked
// against what the plug-in's help text documents. Any departure aborts, which
// libFuzzer records as a finding with the input that caused it.
#ifndef ROBUSTNESS_FUZZ_DRIVER_HPP
#define ROBUSTNESS_FUZZ_DRIVER_HPP

#include <cstddef>
#include <cstdint>

#include "call.hpp"
#include "dimensions.hpp"
#include "failure.hpp"
#include "testhost.hpp"

namespace fuzz {

// A documented error, as the plug-in's messages header writes it; {} (a null
// mnemonic) means that the call must succeed.
using Refusal = gateway::Failure;

struct Model {
    const char* plugin;
    const char* path;  // of the plug-in built for fuzzing
    // What the plug-in must answer to the call (inputs only, before it is made).
    Refusal (*refusal)(const Call& call);
    // Checks the outputs of a call that succeeded.
    void (*check)(const Call& call, const testhost::CallResult& result);
};

// Loads the plug-in before fuzzing starts, so that libFuzzer sees its coverage
// from the first input on; returns 0 (what LLVMFuzzerInitialize returns).
int Initialize(const Model& model);
// Makes the call, checks it and returns 0 (what LLVMFuzzerTestOneInput returns).
int Run(const Model& model, const std::uint8_t* data, std::size_t size);

[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Checks that slots 0..count-1 hold an array of this class and that the others are empty.
void RequireOutputs(const testhost::CallResult& result, int count, mxClassID classid);

// The refusal of an input with a dimension that the 32-bit host interface cannot hold.
using gateway::kTooLarge;

// The refusal of the distance plug-ins' spacing argument (gateway/common/spacing.hpp),
// in the order of its checks; none for a valid one.
Refusal SpacingRefusal(const mxArray* spacing);

// Input queries for the models.
bool IsNumericClass(mxClassID classid);  // double, single and the integer classes
int Dimensions(const mxArray* array);
bool FitsDimensions(const mxArray* array);  // each dimension at most 2^31-1
bool SameDimensions(const mxArray* a, const mxArray* b);
bool IsComplex(const mxArray* array);
bool IsSparse(const mxArray* array);

}  // namespace fuzz

#define FUZZ_REQUIRE(condition, ...)                 \
    do {                                             \
        if (!(condition)) ::fuzz::Fail(__VA_ARGS__); \
    } while (0)

#endif
