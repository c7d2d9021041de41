// sev_tridiagonal_Thomas under the fuzzer: refusals as documented; other input
// counts asked for no output return nothing and call nothing; else double columns
// of the documented lengths in the slots the host gives.
#include <cstdint>
#include <cstring>
#include <vector>

#include "driver.hpp"
#include "sev_tridiagonal_Thomas_messages.hpp"

namespace {

using fuzz::Call;
using fuzz::Refusal;

Refusal InputRefusal(const mxArray* a) {
    if (mxGetClassID(a) != mxDOUBLE_CLASS) return messages::kNotDouble;
    if (fuzz::IsComplex(a)) return messages::kComplex;
    if (fuzz::IsSparse(a)) return messages::kSparse;
    if (!fuzz::FitsDimensions(a)) return fuzz::kTooLarge;
    return {};
}

Refusal OutputRefusal(const Call& c) {
    const std::size_t nrhs = c.inputs.size();
    if (nrhs == 3 && c.nlhs > 3) return messages::kDecompositionOutputs;
    if (nrhs == 4 && c.nlhs > 1) return messages::kSolutionOutputs;
    if (nrhs != 3 && nrhs != 4 && c.nlhs > 0) return messages::kUsage;
    return {};
}

std::size_t Numel(const Call& c, int k) { return testhost::element_count(c.inputs[k].get()); }
std::size_t OffDiagonal(std::size_t n) { return n == 0 ? 0 : n - 1; }

Refusal Expected(const Call& c) {
    const std::size_t nrhs = c.inputs.size();
    if (const Refusal r = OutputRefusal(c); r.mnemonic) return r;
    if (nrhs != 3 && nrhs != 4) return {};
    for (const testhost::Array& a : c.inputs) {
        if (const Refusal r = InputRefusal(a.get()); r.mnemonic) return r;
    }
    if (nrhs == 3) {
        const std::size_t off = OffDiagonal(Numel(c, 0));
        if (Numel(c, 1) < off || Numel(c, 2) < off) return messages::kShortDecomposition;
    } else {
        const std::size_t n = Numel(c, 3), off = OffDiagonal(n);
        if (Numel(c, 1) < n || Numel(c, 0) < off || Numel(c, 2) < off) {
            return messages::kShortSolution;
        }
    }
    return {};
}

void RequireColumn(const mxArray* out, std::size_t rows) {
    FUZZ_REQUIRE(testhost::dims(out) == (std::vector<int>{static_cast<int>(rows), 1}),
                 "an output is not a column of %zu", rows);
}

bool SameBits(const double* a, const double* b, std::size_t n) {
    return n == 0 || std::memcmp(a, b, n * sizeof(double)) == 0;
}

void Check(const Call& c, const testhost::CallResult& r) {
    const std::size_t nrhs = c.inputs.size();
    if (nrhs != 3 && nrhs != 4) {
        FUZZ_REQUIRE(r.calls.empty(), "a call with %zu inputs called the host", nrhs);
        fuzz::RequireOutputs(r, 0, mxDOUBLE_CLASS);
        return;
    }
    if (nrhs == 4) {
        fuzz::RequireOutputs(r, 1, mxDOUBLE_CLASS);
        RequireColumn(r.outputs[0].get(), Numel(c, 3));
        return;
    }
    const std::size_t n = Numel(c, 0), off = OffDiagonal(n);
    const int slots = c.nlhs < 1 ? 1 : (c.nlhs < 3 ? c.nlhs : 3);
    fuzz::RequireOutputs(r, slots, mxDOUBLE_CLASS);
    const std::size_t rows[3] = {off, n, off};
    for (int k = 0; k < slots; ++k) RequireColumn(r.outputs[k].get(), rows[k]);
    // The first pivot is a(1), and u is a copy of b.
    if (slots >= 2 && n > 0) {
        FUZZ_REQUIRE(SameBits(testhost::data<double>(r.outputs[1].get()),
                              testhost::data<double>(c.inputs[0].get()), 1),
                     "d(1) is not a(1)");
    }
    if (slots == 3) {
        FUZZ_REQUIRE(SameBits(testhost::data<double>(r.outputs[2].get()),
                              testhost::data<double>(c.inputs[1].get()), off),
                     "u is not a copy of b");
    }
}

const fuzz::Model kModel{"sev_tridiagonal_Thomas", FUZZ_PLUGIN_PATH, Expected, Check};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(kModel); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::Run(kModel, data, size);
}
