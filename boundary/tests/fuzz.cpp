// nol_binary_boundary_detection under the fuzzer: refusals as documented, else a
// uint8 mask of the volume's shape that marks exactly the boundary voxels.
#include <cmath>
#include <cstdint>
#include <vector>

#include "driver.hpp"
#include "nol_binary_boundary_detection_messages.hpp"
#include "reference_boundary.hpp"

namespace {

using fuzz::Call;
using fuzz::Refusal;

Refusal LabelRefusal(const mxArray* label) {
    const mxClassID classid = mxGetClassID(label);
    if (classid != mxLOGICAL_CLASS && classid != mxCHAR_CLASS && !fuzz::IsNumericClass(classid)) {
        return messages::kLabelClass;
    }
    if (fuzz::IsSparse(label)) return messages::kLabelSparse;
    if (!fuzz::FitsDimensions(label)) return fuzz::kTooLarge;
    if (testhost::element_count(label) == 0) return messages::kLabelEmpty;
    return {};
}

Refusal Expected(const Call& c) {
    if (c.inputs.empty()) return messages::kUsage;
    if (c.nlhs > 1) return messages::kOutputCount;
    const mxArray* volume = c.inputs[0].get();
    if (mxGetClassID(volume) != mxUINT8_CLASS) return messages::kNotUint8;
    if (fuzz::Dimensions(volume) != 3) return messages::kNot3D;
    if (!fuzz::FitsDimensions(volume)) return fuzz::kTooLarge;
    return c.inputs.size() >= 2 ? LabelRefusal(c.inputs[1].get()) : Refusal{};
}

// The boundary of reference_boundary.hpp.
std::vector<std::uint8_t> Boundary(const mxArray* volume, int label) {
    const std::vector<int> d = testhost::dims(volume);
    return ReferenceBoundary(testhost::data<std::uint8_t>(volume), d[0], d[1], d[2], label);
}

// The first element truncated toward zero; NaN and values outside 0..255 mark nothing
// (-1).
int LabelOf(const Call& c) {
    if (c.inputs.size() < 2) return 0;
    const double t = std::trunc(mxGetScalar(c.inputs[1].get()));
    return t >= 0 && t <= 255 ? static_cast<int>(t) : -1;
}

void Check(const Call& c, const testhost::CallResult& r) {
    fuzz::RequireOutputs(r, 1, mxUINT8_CLASS);
    const mxArray* volume = c.inputs[0].get();
    const mxArray* mask = r.outputs[0].get();
    FUZZ_REQUIRE(fuzz::SameDimensions(mask, volume), "mask not of the volume's size");
    const std::vector<std::uint8_t> want = Boundary(volume, LabelOf(c));
    const auto* got = testhost::data<std::uint8_t>(mask);
    for (std::size_t i = 0; i < want.size(); ++i) {
        FUZZ_REQUIRE(got[i] == want[i], "voxel %zu is %d, should be %d", i, got[i], want[i]);
    }
}

const fuzz::Model kModel{"nol_binary_boundary_detection", FUZZ_PLUGIN_PATH, Expected, Check};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(kModel); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::Run(kModel, data, size);
}
