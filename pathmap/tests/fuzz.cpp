// seeded_path_map under the fuzzer: refusals as documented, else two int8 maps of
// the image's shape whose steps, followed from any reached pixel, stay inside
// the image and lead to the seed, and which equal those of reference_path_map.cpp.
#include <cmath>
#include <cstdint>
#include <vector>

#include "driver.hpp"
#include "reference_path_map.hpp"

namespace {

using fuzz::Call;
using fuzz::Refusal;

Refusal ImageRefusal(const mxArray* image) {
    if (mxGetClassID(image) != mxDOUBLE_CLASS) {
        return {"badImage", "The image I must be of class double."};
    }
    if (fuzz::IsComplex(image)) return {"badImage", "The image I must be real."};
    if (fuzz::IsSparse(image)) return {"badImage", "The image I must not be sparse."};
    if (fuzz::Dimensions(image) != 2) return {"badImage", "The image I must be 2-D."};
    if (!fuzz::FitsDimensions(image)) return fuzz::kTooLarge;
    return {};
}

// x, y or r: its mnemonic and its messages, in the order of the checks.
struct Number {
    const char* mnemonic;
    const char* messages[4];  // not numeric, not real, sparse, empty
};

const Number kNumbers[3] = {
    {"badX",
     {"x must be numeric.", "x must be real.", "x must not be sparse.", "x must not be empty."}},
    {"badY",
     {"y must be numeric.", "y must be real.", "y must not be sparse.", "y must not be empty."}},
    {"badRadius",
     {"r must be numeric.", "r must be real.", "r must not be sparse.", "r must not be empty."}},
};

Refusal NumberRefusal(const mxArray* a, const Number& n) {
    if (!fuzz::IsNumericClass(mxGetClassID(a))) return {n.mnemonic, n.messages[0]};
    if (fuzz::IsComplex(a)) return {n.mnemonic, n.messages[1]};
    if (fuzz::IsSparse(a)) return {n.mnemonic, n.messages[2]};
    if (!fuzz::FitsDimensions(a)) return fuzz::kTooLarge;
    if (testhost::element_count(a) == 0) return {n.mnemonic, n.messages[3]};
    return {};
}

// Counted from 1 and truncated toward zero, inside 1..size.
bool Inside(double coordinate, std::int64_t size) {
    return coordinate >= 1 && coordinate < static_cast<double>(size) + 1;
}

Refusal Expected(const Call& c) {
    if (c.inputs.size() <= 2) return {"tooFewInputs", "At least 3 input arguments required."};
    if (c.nlhs != 2) return {"outputCount", "Exactly two ouput arguments required."};
    const mxArray* image = c.inputs[0].get();
    if (const Refusal r = ImageRefusal(image); r.mnemonic) return r;
    const std::size_t numbers = c.inputs.size() >= 4 ? 3 : 2;
    for (std::size_t k = 0; k < numbers; ++k) {
        if (const Refusal r = NumberRefusal(c.inputs[k + 1].get(), kNumbers[k]); r.mnemonic)
            return r;
    }
    if (numbers == 3 && std::isnan(mxGetScalar(c.inputs[3].get()))) {
        return {"nanRadius", "r must not be NaN."};
    }
    const std::vector<int> d = testhost::dims(image);
    if (d[0] > 0 && d[1] > 0 &&
        !(Inside(mxGetScalar(c.inputs[1].get()), d[1]) &&
          Inside(mxGetScalar(c.inputs[2].get()), d[0]))) {
        return {"seedOutside", "The seed (x, y) must lie inside the image."};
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
