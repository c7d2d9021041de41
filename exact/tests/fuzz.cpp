// exact_distance_transform_3d under the fuzzer: refusals as documented, else D (and
// IDX) of the volume's shape, D bit for bit the brute force's (brute_force.hpp) and
// each IDX a feature at distance D, the brute force's own without spacing.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "brute_force.hpp"
#include "driver.hpp"
#include "exact_distance_transform_3d_messages.hpp"

namespace {

using fuzz::Call;
using fuzz::Refusal;

bool IsFeatureClass(mxClassID classid) {
    return fuzz::IsNumericClass(classid) || classid == mxLOGICAL_CLASS;
}

Refusal Expected(const Call& c) {
    if (c.inputs.size() != 1 && c.inputs.size() != 2) return messages::kUsage;
    if (c.nlhs > 2) return messages::kOutputCount;
    const mxArray* volume = c.inputs[0].get();
    if (!IsFeatureClass(mxGetClassID(volume))) return messages::kNotNumeric;
    if (fuzz::IsComplex(volume)) return messages::kComplex;
    if (fuzz::IsSparse(volume)) return messages::kSparse;
    if (fuzz::Dimensions(volume) > 3) return messages::kNot3D;
    if (!fuzz::FitsDimensions(volume)) return fuzz::kTooLarge;
    if (c.inputs.size() == 2) return fuzz::SpacingRefusal(c.inputs[1].get());
    return {};
}

// The volume's elements in their own class (signed as signed, NaN and -0 as they are).
template <class T>
std::vector<T> Elements(const mxArray* volume) {
    std::vector<T> v(testhost::element_count(volume));
    if (!v.empty()) std::memcpy(v.data(), mxGetData(volume), v.size() * sizeof(T));
    return v;
}

template <class T, class TIndex>
std::string Disagreement(const mxArray* volume, const std::int64_t (&d)[3], const double* spacing,
                         const double* distance, const TIndex* nearest) {
    return brute::Disagreement(Elements<T>(volume), d, spacing, distance, nearest);
}

template <class TIndex>
std::string DisagreementOf(const mxArray* volume, const std::int64_t (&d)[3], const double* spacing,
                           const double* distance, const TIndex* nearest) {
    switch (mxGetClassID(volume)) {
        case mxLOGICAL_CLASS:
        case mxUINT8_CLASS:
            return Disagreement<std::uint8_t>(volume, d, spacing, distance, nearest);
        case mxINT8_CLASS:
            return Disagreement<std::int8_t>(volume, d, spacing, distance, nearest);
        case mxINT16_CLASS:
            return Disagreement<std::int16_t>(volume, d, spacing, distance, nearest);
        case mxUINT16_CLASS:
            return Disagreement<std::uint16_t>(volume, d, spacing, distance, nearest);
        case mxINT32_CLASS:
            return Disagreement<std::int32_t>(volume, d, spacing, distance, nearest);
        case mxUINT32_CLASS:
            return Disagreement<std::uint32_t>(volume, d, spacing, distance, nearest);
        case mxINT64_CLASS:
            return Disagreement<std::int64_t>(volume, d, spacing, distance, nearest);
        case mxUINT64_CLASS:
            return Disagreement<std::uint64_t>(volume, d, spacing, distance, nearest);
        case mxSINGLE_CLASS:
            return Disagreement<float>(volume, d, spacing, distance, nearest);
        default:
            return Disagreement<double>(volume, d, spacing, distance, nearest);
    }
}

// D in slot 0, IDX (uint32: no fuzzed volume has 2^32 elements) in slot 1 when asked.
void RequireOutput(const testhost::CallResult& r, std::size_t slot, mxClassID classid,
                   const mxArray* volume) {
    const mxArray* out = r.outputs[slot].get();
    FUZZ_REQUIRE(out != nullptr, "output %zu missing", slot + 1);
    FUZZ_REQUIRE(mxGetClassID(out) == classid && !fuzz::IsComplex(out) && !fuzz::IsSparse(out),
                 "output %zu of class %d, not %d", slot + 1, mxGetClassID(out), classid);
    FUZZ_REQUIRE(fuzz::SameDimensions(out, volume), "output %zu not of the volume's size",
                 slot + 1);
}

void Check(const Call& c, const testhost::CallResult& r) {
    const mxArray* volume = c.inputs[0].get();
    const bool indices = c.nlhs == 2;
    FUZZ_REQUIRE(r.outputs.size() == (indices ? 2u : 1u), "%zu output slots", r.outputs.size());
    RequireOutput(r, 0, mxDOUBLE_CLASS, volume);
    if (indices) RequireOutput(r, 1, mxUINT32_CLASS, volume);
    if (testhost::element_count(volume) == 0) return;  // its dimensions may be huge

    const std::vector<int> dims = testhost::dims(volume);
    const std::int64_t d[3] = {dims[0], dims[1], dims.size() == 3 ? dims[2] : 1};
    double spacing[3];
    const bool spaced = c.inputs.size() == 2;
    if (spaced) {
        const mxArray* s = c.inputs[1].get();
        const auto* values = testhost::data<double>(s);
        for (int x = 0; x < 3; ++x) spacing[x] = values[testhost::element_count(s) == 3 ? x : 0];
    }
    const auto* nearest = indices ? testhost::data<std::uint32_t>(r.outputs[1].get())
                                  : static_cast<std::uint32_t*>(nullptr);
    const std::string problem = DisagreementOf(volume, d, spaced ? spacing : nullptr,
                                               testhost::data<double>(r.outputs[0].get()), nearest);
    FUZZ_REQUIRE(problem.empty(), "%s", problem.c_str());
}

const fuzz::Model kModel{"exact_distance_transform_3d", FUZZ_PLUGIN_PATH, Expected, Check};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(kModel); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::Run(kModel, data, size);
}
