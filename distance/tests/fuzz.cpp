// sev_distance_transform_3d_dll under the fuzzer: refusals as documented, else a
// double map of the volume's shape: 0 on the faces and at the sources, all 0
// without a source, finite (unless the spacing is near the largest double) and
// non-negative everywhere; with equal spacings s, s times the one-input result.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "driver.hpp"
#include "sev_distance_transform_3d_dll_messages.hpp"

namespace {

using fuzz::Call;
using fuzz::Refusal;

Refusal Expected(const Call& c) {
    if (c.inputs.size() != 1 && c.inputs.size() != 2) return messages::kUsage;
    if (c.nlhs > 1) return messages::kOutputCount;
    const mxArray* volume = c.inputs[0].get();
    if (fuzz::Dimensions(volume) != 3) return messages::kNot3D;
    if (mxGetClassID(volume) != mxUINT8_CLASS) return messages::kNotUint8;
    if (!fuzz::FitsDimensions(volume)) return fuzz::kTooLarge;
    if (c.inputs.size() == 2) return fuzz::SpacingRefusal(c.inputs[1].get());
    return {};
}

// With equal spacings s (or one for all), the map is s times the one-input call's.
void CheckEqualSpacings(const Call& c, const double* D, std::size_t n) {
    const mxArray* spacing = c.inputs[1].get();
    const double* s = testhost::data<double>(spacing);
    if (!std::all_of(s, s + testhost::element_count(spacing),
                     [&](double v) { return v == s[0]; })) {
        return;
    }
    const testhost::CallResult plain =
        testhost::loaded(FUZZ_PLUGIN_PATH).call(1, {c.inputs[0].get()});
    FUZZ_REQUIRE(!plain.raised, "the one-input call refused: %s", plain.message.c_str());
    const double* want = testhost::data<double>(plain.outputs[0].get());
    for (std::size_t p = 0; p < n; ++p) {
        const double scaled = want[p] * s[0];
        FUZZ_REQUIRE(std::memcmp(&D[p], &scaled, sizeof scaled) == 0,
                     "element %zu: %g, not %g times %g", p, D[p], s[0], want[p]);
    }
}

// The longest distance that the march can reach: every interior voxel a step
// along the coarsest axis. Past the largest double it may give Inf.
double LongestPath(const Call& c, const std::vector<int>& d) {
    double coarsest = 1;
    if (c.inputs.size() == 2) {
        const mxArray* spacing = c.inputs[1].get();
        const double* s = testhost::data<double>(spacing);
        coarsest = *std::max_element(s, s + testhost::element_count(spacing));
    }
    return coarsest * d[0] * d[1] * d[2];
}

void Check(const Call& c, const testhost::CallResult& r) {
    fuzz::RequireOutputs(r, 1, mxDOUBLE_CLASS);
    const mxArray* volume = c.inputs[0].get();
    const mxArray* map = r.outputs[0].get();
    FUZZ_REQUIRE(fuzz::SameDimensions(map, volume), "map not of the volume's size");
    if (testhost::element_count(volume) == 0) return;  // its dimensions may be huge
    const std::vector<int> d = testhost::dims(volume);
    const auto* v = testhost::data<std::uint8_t>(volume);
    const double* D = testhost::data<double>(map);
    const double longest = LongestPath(c, d);
    bool sources = false;
    for (int k = 1; k + 1 < d[2]; ++k)
        for (int j = 1; j + 1 < d[1]; ++j)
            for (int i = 1; i + 1 < d[0]; ++i) sources |= v[i + d[0] * (j + d[1] * k)] == 1;
    for (int k = 0; k < d[2]; ++k)
        for (int j = 0; j < d[1]; ++j)
            for (int i = 0; i < d[0]; ++i) {
                const long p = i + d[0] * (j + static_cast<long>(d[1]) * k);
                const bool face =
                    i == 0 || j == 0 || k == 0 || i == d[0] - 1 || j == d[1] - 1 || k == d[2] - 1;
                if (face || !sources || v[p] == 1) {
                    FUZZ_REQUIRE(D[p] == 0 && !std::signbit(D[p]), "D(%d,%d,%d) = %g, not 0", i, j,
                                 k, D[p]);
                } else {
                    FUZZ_REQUIRE(D[p] >= 0 && (std::isfinite(D[p]) || !(longest < DBL_MAX)),
                                 "D(%d,%d,%d) = %g", i, j, k, D[p]);
                }
            }
    if (c.inputs.size() == 2) CheckEqualSpacings(c, D, testhost::element_count(volume));
}

const fuzz::Model kModel{"sev_distance_transform_3d_dll", FUZZ_PLUGIN_PATH, Expected, Check};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(kModel); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::Run(kModel, data, size);
}
