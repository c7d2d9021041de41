// Entry point of exact_distance_transform_3d:
// [D, IDX] = exact_distance_transform_3d(BW[, spacing]).
#include <cstdint>

#include "exact_distance_transform.hpp"
#include "exact_distance_transform_3d_messages.hpp"
#include "gateway.hpp"
#include "mex.h"
#include "spacing.hpp"

namespace {

constexpr const char* kName = "exact_distance_transform_3d";

// BW: logical or any real numeric class, full.
constexpr auto kFeatures =
    gateway::InputRule(messages::kNotNumeric.mnemonic)
        .of_classes(gateway::kNumericClasses | gateway::class_set(mxLOGICAL_CLASS),
                    messages::kNotNumeric.message)
        .real(messages::kComplex.message)
        .full(messages::kSparse.message);

// The transform of BW's elements as T (a signed class as its unsigned twin: only
// zero matters), with nearest indices of TIndex or none.
template <class T, class TIndex>
void transform(const void* elements, const std::int64_t* dims, const double* spacing,
               double* distance, TIndex* nearest) {
    gateway::call_kernel(ExactDistanceTransform<T, TIndex>, static_cast<const T*>(elements), dims,
                         spacing, distance, nearest);
}

template <class TIndex>
void transform_of(mxClassID id, const void* elements, const std::int64_t* dims,
                  const double* spacing, double* distance, TIndex* nearest) {
    switch (id) {
        case mxLOGICAL_CLASS:
        case mxINT8_CLASS:
        case mxUINT8_CLASS:
            return transform<std::uint8_t>(elements, dims, spacing, distance, nearest);
        case mxINT16_CLASS:
        case mxUINT16_CLASS:
            return transform<std::uint16_t>(elements, dims, spacing, distance, nearest);
        case mxINT32_CLASS:
        case mxUINT32_CLASS:
            return transform<std::uint32_t>(elements, dims, spacing, distance, nearest);
        case mxINT64_CLASS:
        case mxUINT64_CLASS:
            return transform<std::uint64_t>(elements, dims, spacing, distance, nearest);
        case mxSINGLE_CLASS:
            return transform<float>(elements, dims, spacing, distance, nearest);
        default:
            return transform<double>(elements, dims, spacing, distance, nearest);
    }
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    gateway::run(kName, [&] {
        if (nrhs != 1 && nrhs != 2) gateway::fail(messages::kUsage);
        if (nlhs > 2) gateway::fail(messages::kOutputCount);
        const mxArray* input = prhs[0];
        gateway::require(input, kFeatures);
        const int ndim = mxGetNumberOfDimensions_700(input);
        if (ndim > 3) gateway::fail(messages::kNot3D);
        const int* dims = mxGetDimensions_700(input);
        const std::int64_t d[3] = {dims[0], dims[1], ndim == 3 ? dims[2] : 1};
        double spacing[3];
        if (nrhs == 2) gateway::spacing_from(prhs[1], spacing);
        const double* step = nrhs == 2 ? spacing : nullptr;
        const mxClassID id = mxGetClassID(input);
        // Asked for before the outputs are made: Octave may expand BW (a range) to
        // give them, which the outputs' check for room must see.
        const void* elements = gateway::input_data(input);

        // Indices of 32 bits while every element's index fits them.
        const auto count = static_cast<std::uint64_t>(d[0] * d[1] * d[2]);
        const bool wide = count >= (std::uint64_t{1} << 32);
        plhs[0] = mxCreateNumericArray_700(ndim, dims, mxDOUBLE_CLASS, mxREAL);
        if (nlhs == 2) {
            plhs[1] = mxCreateNumericArray_700(ndim, dims, wide ? mxUINT64_CLASS : mxUINT32_CLASS,
                                               mxREAL);
        }
        gateway::host_outputs_made(plhs, nlhs == 2 ? 2 : 1);
        double* distance = mxGetPr(plhs[0]);
        if (nlhs < 2) {
            transform_of<std::uint32_t>(id, elements, d, step, distance, nullptr);
        } else if (wide) {
            transform_of(id, elements, d, step, distance,
                         static_cast<std::uint64_t*>(mxGetData(plhs[1])));
        } else {
            transform_of(id, elements, d, step, distance,
                         static_cast<std::uint32_t*>(mxGetData(plhs[1])));
        }
    });
}
