#include "driver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "array.hpp"
#include "faults.hpp"
#include "spacing_messages.hpp"

namespace fuzz {

void Fail(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::fputs("fuzz check failed: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

bool IsNumericClass(mxClassID classid) {
    return classid == mxDOUBLE_CLASS || classid == mxSINGLE_CLASS ||
           (classid >= mxINT8_CLASS && classid <= mxUINT64_CLASS);
}

int Dimensions(const mxArray* array) { return static_cast<int>(array->dims.size()); }
bool FitsDimensions(const mxArray* array) {
    for (std::size_t d : array->dims) {
        if (d > 2147483647u) return false;
    }
    return true;
}
bool SameDimensions(const mxArray* a, const mxArray* b) { return a->dims == b->dims; }
bool IsComplex(const mxArray* array) { return array->complex; }
bool IsSparse(const mxArray* array) { return array->sparse; }

Refusal SpacingRefusal(const mxArray* spacing) {
    namespace m = gateway::spacing_messages;
    if (spacing->classid != mxDOUBLE_CLASS) return m::kNotDouble;
    if (IsComplex(spacing)) return m::kComplex;
    if (IsSparse(spacing)) return m::kSparse;
    if (!FitsDimensions(spacing)) return kTooLarge;
    const std::size_t count = testhost::element_count(spacing);
    if (count != 1 && count != 3) return m::kCount;
    const auto* s = static_cast<const double*>(spacing->real);
    for (std::size_t x = 0; x < count; ++x) {
        if (!(s[x] > 0 && std::isfinite(s[x]))) return m::kNotPositive;
    }
    const auto [finest, coarsest] = std::minmax_element(s, s + count);
    if (!(*coarsest < 1e100 * *finest)) return m::kTooFarApart;
    return {};
}

void RequireOutputs(const testhost::CallResult& result, int count, mxClassID classid) {
    for (int k = 0; k < static_cast<int>(result.outputs.size()); ++k) {
        const mxArray* out = result.outputs[k].get();
        if (k >= count) {
            FUZZ_REQUIRE(out == nullptr, "output %d set, beyond the %d documented", k + 1, count);
            continue;
        }
        FUZZ_REQUIRE(out != nullptr, "output %d missing", k + 1);
        FUZZ_REQUIRE(out->classid == classid && !out->complex && !out->sparse,
                     "output %d of class %d (complex %d, sparse %d), not %d", k + 1, out->classid,
                     out->complex, out->sparse, classid);
    }
}

namespace {

// The data blocks of the inputs, to check that the call only read them.
std::vector<std::string> Contents(const Call& call) {
    std::vector<std::string> contents;
    for (const testhost::Array& a : call.inputs) {
        const std::size_t count = a->sparse ? 1 : testhost::element_count(a.get());
        const std::size_t bytes = count * testhost::element_size(a->classid);
        std::string c;
        if (a->real) c.append(static_cast<const char*>(a->real), bytes);
        if (a->imag) c.append(static_cast<const char*>(a->imag), bytes);
        contents.push_back(std::move(c));
    }
    return contents;
}

void CheckRefusal(const Model& model, const Refusal& expected, const testhost::CallResult& r) {
    FUZZ_REQUIRE(r.raised, "the call succeeded; documented: %s", expected.mnemonic);
    const std::string identifier = std::string(model.plugin) + ":" + expected.mnemonic;
    FUZZ_REQUIRE(r.identifier == identifier, "identifier '%s', documented '%s' (message '%s')",
                 r.identifier.c_str(), identifier.c_str(), r.message.c_str());
    FUZZ_REQUIRE(r.message == expected.message, "message '%s', documented '%s'", r.message.c_str(),
                 expected.message);
    FUZZ_REQUIRE(!r.allocated(), "memory taken before the refusal");
    for (const testhost::Array& out : r.outputs) {
        FUZZ_REQUIRE(out == nullptr, "an output set before the refusal");
    }
}

}  // namespace

int Initialize(const Model& model) {
    testhost::loaded(model.path);
    return 0;
}

int Run(const Model& model, const std::uint8_t* data, std::size_t size) {
    const testhost::Plugin& plugin = testhost::loaded(model.path);
    const Call call = Decode(data, size);
    const std::vector<std::string> before = Contents(call);
    const std::size_t arrays = testhost::faults::live_arrays();

    testhost::faults::fail_host_allocation(call.failing_allocation);
    testhost::CallResult r = plugin.call(call.nlhs, call.arguments());
    const bool out_of_memory = testhost::faults::host_allocation_failed();
    testhost::faults::fail_host_allocation(0);

    FUZZ_REQUIRE(Contents(call) == before, "an input changed");
    FUZZ_REQUIRE(r.leaked_blocks == 0, "%zu mxCalloc blocks left behind", r.leaked_blocks);
    if (out_of_memory) {
        FUZZ_REQUIRE(r.raised && r.identifier == "testhost:nomem",
                     "a failed host allocation gave '%s' '%s' (raised %d)", r.identifier.c_str(),
                     r.message.c_str(), r.raised);
    } else if (const Refusal expected = model.refusal(call); expected.mnemonic) {
        CheckRefusal(model, expected, r);
    } else {
        FUZZ_REQUIRE(!r.raised, "refused with '%s' '%s'", r.identifier.c_str(), r.message.c_str());
        model.check(call, r);
    }
    r.outputs.clear();  // the host takes the outputs, and drops them
    FUZZ_REQUIRE(testhost::faults::live_arrays() == arrays, "%zu arrays left behind",
                 testhost::faults::live_arrays() - arrays);
    return 0;
}

}  // namespace fuzz
