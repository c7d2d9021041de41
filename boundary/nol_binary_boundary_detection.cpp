// Entry point of nol_binary_boundary_detection: B = nol_binary_boundary_detection(V[, label]).
#include <cmath>
#include <cstdint>

#include "binary_boundary_detection.hpp"
#include "gateway.hpp"
#include "mex.h"
#include "nol_binary_boundary_detection_messages.hpp"

namespace {

constexpr const char* kName = "nol_binary_boundary_detection";

// The label: the double truncated toward zero; NaN or outside the 32-bit range
// gives -1, a label that matches no voxel.
std::int32_t label_from(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return -1;
    return static_cast<std::int32_t>(value);
}

// The label input: the first element (its real part) of a numeric, logical or
// char array that is neither sparse nor empty. Hosts cannot read a scalar out of
// other classes, and of a sparse array they read the first nonzero element.
constexpr auto kLabel =
    gateway::InputRule(messages::kLabelClass.mnemonic)
        .of_classes(gateway::kNumericClasses | gateway::class_set(mxLOGICAL_CLASS) |
                        gateway::class_set(mxCHAR_CLASS),
                    messages::kLabelClass.message)
        .full(messages::kLabelSparse.message)
        .not_empty(messages::kLabelEmpty.message);

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    gateway::run(kName, [&] {
        if (nrhs < 1) gateway::fail(messages::kUsage);
        if (nlhs > 1) gateway::fail(messages::kOutputCount);
        const mxArray* input = prhs[0];
        if (!mxIsClass(input, "uint8")) gateway::fail(messages::kNotUint8);
        if (mxGetNumberOfDimensions_700(input) != 3) gateway::fail(messages::kNot3D);
        const int* dims = mxGetDimensions_700(input);
        const auto* volume = gateway::input_elements<std::uint8_t>(input);
        const std::int32_t label =
            nrhs >= 2 ? label_from(gateway::scalar_input(prhs[1], kLabel)) : 0;

        plhs[0] = mxCreateNumericArray_700(3, dims, mxUINT8_CLASS, mxREAL);
        gateway::host_outputs_made(plhs, 1);
        auto* mask = reinterpret_cast<std::uint8_t*>(mxGetPr(plhs[0]));
        gateway::call_kernel(BinaryBoundaryDetection, volume, dims[0], dims[1], dims[2], label,
                             mask);
    });
}
