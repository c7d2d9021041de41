// Entry point of seeded_path_map: [dx, dy] = seeded_path_map(I, x, y[, r]).
#include <cmath>
#include <cstdint>

#include "gateway.hpp"
#include "mex.h"
#include "path_map.hpp"
#include "seeded_path_map_messages.hpp"

namespace {

constexpr const char* kName = "seeded_path_map";
constexpr double kDefaultRadius = 10000.0;

const base::ScratchAllocator kHostScratch{&gateway::host_calloc, &mxFree};

// The image: a real, full 2-D double matrix; its two dimensions.
constexpr auto kImage =
    gateway::InputRule(messages::kImageNotDouble.mnemonic)
        .of_classes(gateway::class_set(mxDOUBLE_CLASS), messages::kImageNotDouble.message)
        .real(messages::kImageComplex.message)
        .full(messages::kImageSparse.message);

const int* image_dimensions(const mxArray* image) {
    gateway::require(image, kImage);
    if (mxGetNumberOfDimensions_700(image) != 2) gateway::fail(messages::kImageNot2D);
    return mxGetDimensions_700(image);
}

// x, y and r: the first element of a real, numeric, full array that is not empty,
// refused with the identifier of its messages.
constexpr gateway::InputRule number_rule(const gateway::Failure& not_numeric,
                                         const gateway::Failure& complex,
                                         const gateway::Failure& sparse,
                                         const gateway::Failure& empty) {
    return gateway::InputRule(not_numeric.mnemonic)
        .of_classes(gateway::kNumericClasses, not_numeric.message)
        .real(complex.message)
        .full(sparse.message)
        .not_empty(empty.message);
}

constexpr auto kX =
    number_rule(messages::kXNotNumeric, messages::kXComplex, messages::kXSparse, messages::kXEmpty);
constexpr auto kY =
    number_rule(messages::kYNotNumeric, messages::kYComplex, messages::kYSparse, messages::kYEmpty);
constexpr auto kRadius = number_rule(messages::kRadiusNotNumeric, messages::kRadiusComplex,
                                     messages::kRadiusSparse, messages::kRadiusEmpty);

// A coordinate counted from 1, truncated toward zero, as an index from 0; refuses one
// that names no pixel of a side of `size` pixels (NaN included).
std::int64_t index_inside(double coordinate, std::int64_t size) {
    if (!(coordinate >= 1.0 && coordinate < static_cast<double>(size) + 1.0)) {
        gateway::fail(messages::kSeedOutside);
    }
    return static_cast<std::int64_t>(coordinate) - 1;
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    gateway::run(kName, [&] {
        if (nrhs <= 2) gateway::fail(messages::kTooFewInputs);
        if (nlhs != 2) gateway::fail(messages::kOutputCount);

        const mxArray* image = prhs[0];
        const int* dims = image_dimensions(image);
        const double x = gateway::scalar_input(prhs[1], kX);
        const double y = gateway::scalar_input(prhs[2], kY);
        const double radius = nrhs >= 4 ? gateway::scalar_input(prhs[3], kRadius) : kDefaultRadius;
        if (std::isnan(radius)) gateway::fail(messages::kRadiusNaN);

        // 64-bit sizes and coordinates: images wider or taller than 32767 pixels work.
        const std::int64_t rows = dims[0];
        const std::int64_t cols = dims[1];
        const bool has_pixels = rows > 0 && cols > 0;
        const std::int64_t seed_x = has_pixels ? index_inside(x, cols) : 0;
        const std::int64_t seed_y = has_pixels ? index_inside(y, rows) : 0;

        const auto* pixels = gateway::input_elements<double>(image);
        plhs[0] = mxCreateNumericArray_700(2, dims, mxINT8_CLASS, mxREAL);
        plhs[1] = mxCreateNumericArray_700(2, dims, mxINT8_CLASS, mxREAL);
        gateway::host_outputs_made(plhs, 2);
        auto* dx = static_cast<std::int8_t*>(mxGetData(plhs[0]));
        auto* dy = static_cast<std::int8_t*>(mxGetData(plhs[1]));
        gateway::call_kernel(fSeededPathMap, pixels, rows, cols, seed_x, seed_y, radius, dx, dy,
                             kHostScratch);
    });
}
