// seeded_path_map under the fuzzer: refusals as documented, else two int8 maps of
// the image's shape whose steps, followed from any reached pixel, stay inside
// the image and lead to the seed, and which equal those of reference_path_map.cpp.
#include <cmath>
#include <cstdint>
#include <vector>

#include "driver.hpp"
#include "reference_path_map.hpp"
#include "seeded_path_map_messages.hpp"

namespace {

using fuzz::Call;
using fuzz::Refusal;

Refusal ImageRefusal(const mxArray* image) {
    if (mxGetClassID(image) != mxDOUBLE_CLASS) return messages::kImageNotDouble;
    if (fuzz::IsComplex(image)) return messages::kImageComplex;
    if (fuzz::IsSparse(image)) return messages::kImageSparse;
    if (fuzz::Dimensions(image) != 2) return messages::kImageNot2D;
    if (!fuzz::FitsDimensions(image)) return fuzz::kTooLarge;
    return {};
}

// x, y or r: its refusals, in the order of the checks.
struct Number {
    Refusal not_numeric, complex, sparse, empty;
};

const Number kNumbers[3] = {
    {messages::kXNotNumeric, messages::kXComplex, messages::kXSparse, messages::kXEmpty},
    {messages::kYNotNumeric, messages::kYComplex, messages::kYSparse, messages::kYEmpty},
    {messages::kRadiusNotNumeric, messages::kRadiusComplex, messages::kRadiusSparse,
     messages::kRadiusEmpty},
};

Refusal NumberRefusal(const mxArray* a, const Number& n) {
    if (!fuzz::IsNumericClass(mxGetClassID(a))) return n.not_numeric;
    if (fuzz::IsComplex(a)) return n.complex;
    if (fuzz::IsSparse(a)) return n.sparse;
    if (!fuzz::FitsDimensions(a)) return fuzz::kTooLarge;
    if (testhost::element_count(a) == 0) return n.empty;
    return {};
}

// Counted from 1 and truncated toward zero, inside 1..size.
bool Inside(double coordinate, std::int64_t size) {
    return coordinate >= 1 && coordinate < static_cast<double>(size) + 1;
}

Refusal Expected(const Call& c) {
    if (c.inputs.size() <= 2) return messages::kTooFewInputs;
    if (c.nlhs != 2) return messages::kOutputCount;
    const mxArray* image = c.inputs[0].get();
    if (const Refusal r = ImageRefusal(image); r.mnemonic) return r;
    const std::size_t numbers = c.inputs.size() >= 4 ? 3 : 2;
    for (std::size_t k = 0; k < numbers; ++k) {
        if (const Refusal r = NumberRefusal(c.inputs[k + 1].get(), kNumbers[k]); r.mnemonic)
            return r;
    }
    if (numbers == 3 && std::isnan(mxGetScalar(c.inputs[3].get()))) return messages::kRadiusNaN;
    const std::vector<int> d = testhost::dims(image);
    if (d[0] > 0 && d[1] > 0 &&
        !(Inside(mxGetScalar(c.inputs[1].get()), d[1]) &&
          Inside(mxGetScalar(c.inputs[2].get()), d[0]))) {
        return messages::kSeedOutside;
    }
    return {};
}

void Check(const Call& c, const testhost::CallResult& r) {
    fuzz::RequireOutputs(r, 2, mxINT8_CLASS);
    const mxArray* image = c.inputs[0].get();
    for (const testhost::Array& out : r.outputs) {
        FUZZ_REQUIRE(fuzz::SameDimensions(out.get(), image), "a step map not of the image's size");
    }
    const long pixels = static_cast<long>(testhost::element_count(image));
    if (pixels == 0) return;
    const std::vector<int> d = testhost::dims(image);
    const long rows = d[0], cols = d[1];
    const auto* dx = testhost::data<std::int8_t>(r.outputs[0].get());
    const auto* dy = testhost::data<std::int8_t>(r.outputs[1].get());
    const long seedX = static_cast<long>(mxGetScalar(c.inputs[1].get())) - 1;
    const long seedY = static_cast<long>(mxGetScalar(c.inputs[2].get())) - 1;
    const long seed = seedY + seedX * rows;
    FUZZ_REQUIRE(dx[seed] == 0 && dy[seed] == 0, "the seed has a step");
    for (long p = 0; p < pixels; ++p) {
        FUZZ_REQUIRE(dx[p] >= -1 && dx[p] <= 1 && dy[p] >= -1 && dy[p] <= 1,
                     "step (%d, %d) at pixel %ld", dx[p], dy[p], p);
    }
    // Pixels known to lead to the seed; each path is walked once.
    std::vector<char> leads(static_cast<std::size_t>(pixels), 0);
    leads[seed] = 1;
    std::vector<long> path;
    for (long p = 0; p < pixels; ++p) {
        if (dx[p] == 0 && dy[p] == 0) continue;  // never reached
        path.clear();
        for (long at = p; !leads[at];) {
            FUZZ_REQUIRE(dx[at] != 0 || dy[at] != 0,
                         "the steps from pixel %ld end at %ld, which was never reached", p, at);
            FUZZ_REQUIRE(static_cast<long>(path.size()) < pixels,
                         "the steps from pixel %ld run in a circle", p);
            path.push_back(at);
            const long x = at / rows + dx[at], y = at % rows + dy[at];
            FUZZ_REQUIRE(x >= 0 && x < cols && y >= 0 && y < rows,
                         "the steps from pixel %ld leave the image", p);
            at = y + x * rows;
        }
        for (long q : path) leads[q] = 1;
    }
    // The fuzzer's images have at most 4096 pixels, so both sides fit 16 bits.
    const double radius = c.inputs.size() >= 4 ? mxGetScalar(c.inputs[3].get()) : 10000.0;
    std::vector<std::int8_t> refDx(static_cast<std::size_t>(pixels));
    std::vector<std::int8_t> refDy(refDx.size());
    fSeededPathMapReference(testhost::data<double>(image), static_cast<std::int16_t>(rows),
                            static_cast<std::int16_t>(cols), static_cast<std::int16_t>(seedX),
                            static_cast<std::int16_t>(seedY), radius, refDx.data(), refDy.data());
    for (long p = 0; p < pixels; ++p) {
        FUZZ_REQUIRE(dx[p] == refDx[p] && dy[p] == refDy[p],
                     "pixel %ld has steps (%d, %d), the reference (%d, %d)", p, dx[p], dy[p],
                     refDx[p], refDy[p]);
    }
}

const fuzz::Model kModel{"seeded_path_map", FUZZ_PLUGIN_PATH, Expected, Check};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(kModel); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::Run(kModel, data, size);
}
