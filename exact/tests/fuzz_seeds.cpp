// The seed corpus of exact_distance_transform_3d's fuzz target (tests/robustness/fuzz/seeds.cpp).
#include <vector>

#include "seeds.hpp"

namespace fuzz {

std::vector<Seed> PluginSeeds() {
    auto volume = [](mxClassID classid, Dims dims, Values v, int nrhs = 1) {
        return [=](int nlhs, std::size_t failing) {
            Encoder e(nlhs, nrhs, failing);
            for (int k = 0; k < nrhs; ++k) e.Array(classid, dims, v);
            return e;
        };
    };
    // A volume and a spacing of class `classid`.
    auto spaced = [](Dims dims, Values v, Dims sdims, Values spacing,
                     mxClassID classid = mxDOUBLE_CLASS) {
        return [=](int nlhs, std::size_t failing) {
            Encoder e(nlhs, 2, failing);
            e.Array(mxUINT8_CLASS, dims, v);
            e.Array(classid, sdims, spacing);
            return e;
        };
    };
    Values centre(125, 0);
    centre[62] = 1;
    const Values random = Random(504, 3, 4);
    Values few = Random(504, 7, 40);  // a feature in about one element in 40
    for (double& v : few) v = v == 0 ? 1 : 0;
    const Values odd = {0, -0.0, kNaN, 0, kInf, 0, 0, 1e-310, 0, -1, 0, 0};
    return {
        {"centre", volume(mxLOGICAL_CLASS, {5, 5, 5}, centre), 2, 2},
        {"centre_one_output", volume(mxUINT8_CLASS, {5, 5, 5}, centre), 1, 1},
        {"random", volume(mxUINT8_CLASS, {7, 8, 9}, random), 2, 2},
        {"random_sparse", volume(mxUINT8_CLASS, {7, 8, 9}, few), 2, 2},
        {"checkerboard", volume(mxUINT8_CLASS, {8, 8, 8}, Checkerboard(8)), 2, 2},
        {"row", volume(mxDOUBLE_CLASS, {1, 6}, {1, 0, 0, 0, 1, 0}), 2, 2},
        {"column", volume(mxINT16_CLASS, {15, 1}, Generate(15, [](int p) { return p == 9; })), 2,
         2},
        {"image", volume(mxDOUBLE_CLASS, {3, 3}, {0, 0, 1, 0, 0, 0, 1, 0, 0}), 2, 2},
        {"slab", volume(mxUINT8_CLASS, {6, 1, 7}, Random(42, 11, 5)), 2, 2},
        {"wall", volume(mxUINT8_CLASS, {1, 6, 7}, Random(42, 13, 5)), 2, 2},
        {"odd_doubles", volume(mxDOUBLE_CLASS, {3, 4}, odd), 2, 2},
        {"odd_singles", volume(mxSINGLE_CLASS, {2, 3, 2}, odd), 2, 2},
        {"negative_int8", volume(mxINT8_CLASS, {4, 3}, Generate(12, [](int p) { return -p; })), 2,
         2},
        {"wide_uint64",
         volume(mxUINT64_CLASS, {3, 3, 3},
                Generate(27, [](int p) { return p == 13 ? 9.3e18 : 0.0; })),
         2, 2},
        {"int32", volume(mxINT32_CLASS, {4, 4, 4}, Cube(4, 1, 2, -2147483649.0)), 2, 2},
        {"uint32", volume(mxUINT32_CLASS, {5, 5, 5}, centre), 2, 2},
        {"int64", volume(mxINT64_CLASS, {5, 5, 5}, centre), 1, 1},
        {"uint16", volume(mxUINT16_CLASS, {5, 5, 5}, centre), 1, 1},
        {"no_feature", volume(mxUINT8_CLASS, {4, 5, 6}, {}), 2, 2},
        {"all_features", volume(mxUINT8_CLASS, {4, 5, 6}, Values(120, 1)), 2, 2},
        {"one_element", volume(mxDOUBLE_CLASS, {1, 1}, {0}), 2, 2},
        {"empty", volume(mxUINT8_CLASS, {0, 4, 4}, {}), 2, 2},
        {"huge_and_empty", volume(mxUINT8_CLASS, {0, 65536, 65536}, {}), 2, 2},
        {"spacing_exact", spaced({5, 5, 5}, centre, {1, 3}, {0.5, 0.5, 2.5}), 2, 2},
        {"spacing_awkward", spaced({7, 8, 9}, random, {1, 3}, {0.3, 1.0 / 3, 1.9}), 2, 2},
        {"spacing_column", spaced({7, 8, 9}, few, {3, 1}, {1.9, 0.3, 1e-3}), 2, 2},
        {"spacing_one", spaced({7, 8, 9}, random, {1, 1}, {1}), 2, 2},
        {"spacing_overflow", spaced({5, 5, 5}, centre, {1, 3}, {1e300, 1e300, 1e300}), 2, 2},
        {"spacing_tiny", spaced({5, 5, 5}, centre, {1, 1}, {1e-310}), 2, 2},
        {"spacing_far_apart", spaced({5, 5, 5}, centre, {1, 3}, {1e-310, 1, 1e300})},
        {"spacing_zero", spaced({5, 5, 5}, centre, {1, 3}, {1, 0, 1})},
        {"spacing_nan", spaced({5, 5, 5}, centre, {1, 1}, {kNaN})},
        {"spacing_two", spaced({5, 5, 5}, centre, {1, 2}, {1, 2})},
        {"spacing_single", spaced({5, 5, 5}, centre, {1, 3}, {1, 1, 1}, mxSINGLE_CLASS)},
        {"spacing_complex",
         [=](int nlhs, std::size_t failing) {
             Encoder e(nlhs, 2, failing);
             e.Array(mxUINT8_CLASS, {5, 5, 5}, centre);
             e.Array(mxDOUBLE_CLASS, {1, 3}, {1, 1, 1}, true);
             return e;
         }},
        {"spacing_huge_empty", spaced({5, 5, 5}, centre, {0, k2To31}, {})},
        {"no_input", [](int nlhs, std::size_t f) { return Encoder(nlhs, 0, f); }},
        {"three_inputs", volume(mxUINT8_CLASS, {5, 5, 5}, centre, 3)},
        {"three_outputs", volume(mxUINT8_CLASS, {5, 5, 5}, centre), 3},
        {"char", volume(mxCHAR_CLASS, {5, 5}, {})},
        {"cell", volume(mxCELL_CLASS, {2, 2, 2}, {})},
        {"struct", volume(mxSTRUCT_CLASS, {1, 1}, {})},
        {"complex",
         [](int nlhs, std::size_t failing) {
             Encoder e(nlhs, 1, failing);
             e.Array(mxDOUBLE_CLASS, {3, 3}, {1}, true);
             return e;
         }},
        {"sparse",
         [](int nlhs, std::size_t failing) {
             Encoder e(nlhs, 1, failing);
             e.Sparse(5, 5);
             return e;
         }},
        {"uint8_4d", volume(mxUINT8_CLASS, {3, 3, 3, 2}, Values(54, 1))},
        {"dimension_2^31", volume(mxUINT8_CLASS, {k2To31, 3, 0}, {})},
    };
}

}  // namespace fuzz
