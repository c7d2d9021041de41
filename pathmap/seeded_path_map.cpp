// Entry point of seeded_path_map: [dx, dy] = seeded_path_map(I, x, y[, r]).
#include <cmath>
#include <cstdint>

#include "mex.h"
#include "mexgate.hpp"
#include "path_map.hpp"

namespace {

constexpr const char* kName = "seeded_path_map";
constexpr double kDefaultRadius = 10000.0;

// Scratch from the host.
const ScratchAllocator kHostScratch{&mexgate::host_calloc, &mxFree};

bool IsNumericClass(mxClassID classid) {
    return classid == mxDOUBLE_CLASS || classid == mxSINGLE_CLASS ||
           (classid >= mxINT8_CLASS && classid <= mxUINT64_CLASS);
}

// The first element of x, y or r, which must be real, numeric and not empty.
double FirstElement(const mxArray* input, const char* mnemonic, const char* message) {
    if (!IsNumericClass(mxGetClassID(input)) || mxIsComplex(input) || mxIsSparse(input) ||
        mxGetM(input) * mxGetN(input) == 0) {
        mexgate::fail(mnemonic, message);
    }
    return mxGetScalar(input);
}

// A coordinate counted from 1, truncated toward zero, as an index from 0; refuses one
// that names no pixel of a side of `size` pixels (NaN included).
std::int64_t IndexInside(double coordinate, std::int64_t size) {
    if (!(coordinate >= 1.0 && coordinate < static_cast<double>(size) + 1.0)) {
        mexgate::fail("seedOutside", "The seed (x, y) must lie inside the image.");
    }
    return static_cast<std::int64_t>(coordinate) - 1;
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    mexgate::run(kName, [&] {
        if (nrhs <= 2) mexgate::fail("tooFewInputs", "At least 3 input arguments required.");
        if (nlhs != 2) mexgate::fail("outputCount", "Exactly two ouput arguments required.");

        const mxArray* image = prhs[0];
        if (mxGetClassID(image) != mxDOUBLE_CLASS || mxIsComplex(image) || mxIsSparse(image) ||
            mxGetNumberOfDimensions_700(image) != 2) {
            mexgate::fail("badImage", "The image I must be a real 2-D matrix of doubles.");
        }
        const double x = FirstElement(prhs[1], "badX", "x must be a real numeric value.");
        const double y = FirstElement(prhs[2], "badY", "y must be a real numeric value.");
        const double radius =
            nrhs >= 4 ? FirstElement(prhs[3], "badRadius", "r must be a real numeric value.")
                      : kDefaultRadius;
        if (std::isnan(radius)) mexgate::fail("nanRadius", "r must not be NaN.");

        // 64-bit sizes and coordinates: images wider or taller than 32767 pixels work.
        const auto cols = static_cast<std::int64_t>(mxGetN(image));
        const auto rows = static_cast<std::int64_t>(mxGetM(image));
        const bool hasPixels = rows > 0 && cols > 0;
        const std::int64_t seedX = hasPixels ? IndexInside(x, cols) : 0;
        const std::int64_t seedY = hasPixels ? IndexInside(y, rows) : 0;

        const int* dims = mxGetDimensions_700(image);
        plhs[0] = mxCreateNumericArray_700(2, dims, mxINT8_CLASS, mxREAL);
        plhs[1] = mxCreateNumericArray_700(2, dims, mxINT8_CLASS, mxREAL);
        auto* dx = static_cast<std::int8_t*>(mxGetData(plhs[0]));
        auto* dy = static_cast<std::int8_t*>(mxGetData(plhs[1]));
        const auto* pixels = static_cast<const double*>(mxGetData(image));
        fSeededPathMap(pixels, rows, cols, seedX, seedY, radius, dx, dy, kHostScratch);
    });
}
