// The seed corpus of seeded_path_map's fuzz target (tests/robustness/fuzz/seeds.cpp).
#include <vector>

#include "seeds.hpp"

namespace fuzz {

std::vector<Seed> PluginSeeds() {
    // Image, then x, y and r as double scalars (NaN: no radius).
    auto call = [](Dims dims, Values image, double x, double y, double r = kNaN,
                   bool radius = false) {
        // Captures by value, because the builders are returned in the seeds and outlive this
        // function's locals and parameters.
        return [=](int nlhs, std::size_t failing) {
            // The flag, not the value of r, decides whether a fourth input is written. That lets
            // radius_nan pass a real NaN radius and reach the nanRadius refusal.
            Encoder e(nlhs, radius ? 4 : 3, failing);
            e.Array(mxDOUBLE_CLASS, dims, image);
            e.Array(mxDOUBLE_CLASS, {1, 1}, {x});
            e.Array(mxDOUBLE_CLASS, {1, 1}, {y});
            if (radius) e.Array(mxDOUBLE_CLASS, {1, 1}, {r});
            return e;
        };
    };
    // A valid call with one input changed in class or made complex; position 0 is the image, 1 is
    // x and 2 is y.
    auto odd = [](mxClassID classid, int position, bool complex) {
        return [=](int nlhs, std::size_t failing) {
            Encoder e(nlhs, 3, failing);
            for (int k = 0; k < 3; ++k) {
                const mxClassID c = k == position ? classid : mxDOUBLE_CLASS;
                // Ones in a 3x3 image with x = y = 2 put the seed at the centre, so a refusal can
                // come only from the changed input.
                e.Array(c, k == 0 ? Dims{3, 3} : Dims{1, 1}, k == 0 ? Values(9, 1) : Values{2},
                        k == position && complex);
            }
            return e;
        };
    };
    const Values ones(9, 1);
    // One cost for each pixel of the 32x32 image in random_costs.
    const Values costs = Random(1024, 11, 9);
    // Several seeds sit on a boundary. seed_outside has x = 4 with 3 columns, the first value
    // refused, while seed_truncated has 2.9 and 1.5, which name the same pixel as 2 and 1.
    // empty_image carries a NaN and a 100 that go unrefused because there is no pixel to name, and
    // huge_and_empty_image has the largest 32-bit int as a side yet no elements.
    return {
        {"ones3_centre", call({3, 3}, ones, 2, 2), 2, 5},
        {"ones3_corner", call({3, 3}, ones, 1, 3), 2, 5},
        {"radius_1", call({4, 5}, Values(20, 1), 2, 1, 1, true), 2, 5},
        {"radius_0", call({4, 5}, Values(20, 1), 2, 1, 0, true), 2, 2},
        {"radius_negative", call({4, 5}, Values(20, 1), 2, 1, -2, true), 2, 5},
        {"radius_inf", call({4, 5}, Values(20, 1), 2, 1, kInf, true), 2, 5},
        {"radius_nan", call({4, 5}, Values(20, 1), 2, 1, kNaN, true), 2},
        {"radius_huge", call({4, 5}, Values(20, 1), 2, 1, 1e300, true), 2, 5},
        {"seed_truncated", call({4, 5}, Values(20, 1), 2.9, 1.5), 2, 5},
        {"seed_outside", call({3, 3}, ones, 4, 1), 2},
        {"seed_zero", call({3, 3}, ones, 0, 1), 2},
        {"seed_nan", call({3, 3}, ones, kNaN, 1), 2},
        {"row_image", call({1, 5}, Values(5, 1), 5, 1), 2, 5},
        {"nan_and_inf_costs", call({3, 4}, {1, kNaN, 1, kInf, 1, 1, -1, 1e15, 1, kNaN, 2, 1}, 2, 2),
         2, 5},
        {"random_costs", call({32, 32}, costs, 16, 17), 2, 7},
        {"empty_image", call({0, 3}, {}, kNaN, 100), 2, 2},
        {"huge_and_empty_image", call({0, 2147483647}, {}, 1, 1), 2, 2},
        {"one_output", call({3, 3}, ones, 2, 2), 1},
        {"three_outputs", call({3, 3}, ones, 2, 2), 3},
        {"two_inputs",
         [](int nlhs, std::size_t f) {
             // The count given to the encoder matches the arrays that follow; both are valid, so
             // only the missing y is left to refuse.
             return Encoder(nlhs, 2, f)
                 .Array(mxDOUBLE_CLASS, {3, 3}, Values(9, 1))
                 .Array(mxDOUBLE_CLASS, {1, 1}, {2});
         },
         2},
        {"image_3d", call({3, 3, 2}, Values(18, 1), 2, 2), 2},
        {"image_single", odd(mxSINGLE_CLASS, 0, false), 2},
        {"image_complex", odd(mxDOUBLE_CLASS, 0, true), 2},
        {"image_sparse",
         [](int nlhs, std::size_t f) {
             // x and y are valid, which leaves the image's storage as the one reason to refuse.
             return Encoder(nlhs, 3, f)
                 .Sparse(3, 3)
                 .Array(mxDOUBLE_CLASS, {1, 1}, {2})
                 .Array(mxDOUBLE_CLASS, {1, 1}, {2});
         },
         2},
        {"x_int32", odd(mxINT32_CLASS, 1, false), 2, 5},
        {"x_logical", odd(mxLOGICAL_CLASS, 1, false), 2},
        {"y_char", odd(mxCHAR_CLASS, 2, false), 2},
        {"y_complex", odd(mxSINGLE_CLASS, 2, true), 2},
        {"x_cell", odd(mxCELL_CLASS, 1, false), 2},
        {"image_dimension_2^31", call({0, k2To31}, {}, 1, 1), 2},
        {"x_sparse",
         [](int nlhs, std::size_t f) {
             // The sparse array stands behind a valid image, since x is examined only after the
             // image has been accepted.
             return Encoder(nlhs, 3, f)
                 .Array(mxDOUBLE_CLASS, {3, 3}, Values(9, 1))
                 .Sparse(1, 1)
                 .Array(mxDOUBLE_CLASS, {1, 1}, {2});
         },
         2},
    };
}

}  // namespace fuzz
