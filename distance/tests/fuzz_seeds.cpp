// The seed corpus of sev_distance_transform_3d_dll's fuzz target (tests/robustness/fuzz/seeds.cpp).
#include <vector>

#include "seeds.hpp"

namespace fuzz {

// Builds the named calls from which fuzzing of the transform starts. Two local factories turn
// dimensions and values into closures, and no argument is encoded until a closure is run with an
// output count and `failing`. The rows then mix calls that the gateway accepts with calls that it
// refuses, for their argument count, shape, class or spacing.
std::vector<Seed> PluginSeeds() {
    auto volume = [](Dims dims, Values v, int nrhs = 1, mxClassID classid = mxUINT8_CLASS) {
        // Captures by value, because the closure outlives this call's parameters and references to
        // them would dangle.
        return [=](int nlhs, std::size_t failing) {
            Encoder e(nlhs, nrhs, failing);
            // Every argument is the same array, so an `nrhs` of 3 gives three copies of the volume
            // and reaches the usage refusal.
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
            // `classid` applies to the spacing alone; the volume stays uint8, so a wrong class
            // here gets past the volume's checks to the spacing's own.
            e.Array(classid, sdims, spacing);
            return e;
        };
    };
    Values centre(125, 0);
    // Column-major index of voxel (2,2,2): 2 + 5 * (2 + 5 * 2) = 62, the middle of a 5x5x5 volume.
    centre[62] = 1;
    // 504 = 7 * 8 * 9, the element count of the volumes that use it.
    const Values random = Random(504, 3, 4);
    // In a 9x3x3 volume, index 40 = 4 + 9 * (1 + 3 * 1) is the middle of the only interior line.
    // "spacing_huge" passes the ratio check, as 1e100 * 1e300 overflows to infinity;
    // "spacing_far_apart" fails it, 1e300 being above 1e-210. "thin" has no interior, so its ones
    // are not sources.
    return {
        {"spacing_exact", spaced({5, 5, 5}, centre, {1, 3}, {0.5, 0.5, 2.5}), 1, 1},
        {"spacing_one", spaced({5, 5, 5}, centre, {1, 1}, {1}), 1, 1},
        {"spacing_ones", spaced({7, 8, 9}, random, {3, 1}, {1, 1, 1}), 1, 1},
        {"spacing_equal", spaced({8, 8, 8}, Checkerboard(8), {1, 3}, {0.3, 0.3, 0.3}), 1, 1},
        {"spacing_awkward", spaced({7, 8, 9}, random, {1, 3}, {0.3, 1.9, 1e15}), 1, 1},
        {"spacing_fine_axis",
         spaced({9, 3, 3}, Generate(81, [](int p) { return p == 40; }), {1, 3}, {1.0 / 3, 1, 7}), 1,
         1},
        {"spacing_tiny", spaced({5, 5, 5}, centre, {1, 1}, {1e-310}), 1, 1},
        {"spacing_huge", spaced({16, 16, 16}, Checkerboard(16), {1, 3}, {1e300, 2e300, 1e300}), 1,
         1},
        {"spacing_far_apart", spaced({5, 5, 5}, centre, {1, 3}, {1e-310, 1, 1e300})},
        {"spacing_zero", spaced({5, 5, 5}, centre, {1, 3}, {1, 0, 1})},
        {"spacing_nan", spaced({5, 5, 5}, centre, {1, 1}, {kNaN})},
        {"spacing_two", spaced({5, 5, 5}, centre, {1, 2}, {1, 2})},
        {"spacing_uint8", spaced({5, 5, 5}, centre, {1, 3}, {1, 1, 1}, mxUINT8_CLASS)},
        {"spacing_huge_empty", spaced({5, 5, 5}, centre, {0, k2To31}, {})},
        {"centre_source", volume({5, 5, 5}, centre), 1, 1},
        {"checkerboard8", volume({8, 8, 8}, Checkerboard(8)), 1, 1},
        {"checkerboard16", volume({16, 16, 16}, Checkerboard(16)), 1, 1},
        {"line", volume({9, 3, 3}, Generate(81, [](int p) { return p == 40; })), 1, 1},
        {"random_sources", volume({7, 8, 9}, random), 1, 1},
        {"no_source", volume({4, 5, 6}, Values(120, 2)), 1, 1},
        {"thin", volume({2, 6, 6}, Values(72, 1)), 1, 1},
        {"empty", volume({0, 4, 4}, {}), 1, 1},
        {"huge_and_empty", volume({0, 65536, 65536}, {}), 1, 1},
        {"no_input", [](int nlhs, std::size_t f) { return Encoder(nlhs, 0, f); }},
        {"three_inputs", volume({5, 5, 5}, centre, 3)},
        {"uint8_2d", volume({5, 5}, Values(25, 1))},
        {"uint8_4d", volume({3, 3, 3, 2}, Values(54, 1))},
        {"double_2d", volume({5, 5}, {}, 1, mxDOUBLE_CLASS)},
        {"double", volume({5, 5, 5}, centre, 1, mxDOUBLE_CLASS)},
        {"int8", volume({5, 5, 5}, centre, 1, mxINT8_CLASS)},
        {"logical", volume({5, 5, 5}, centre, 1, mxLOGICAL_CLASS)},
        {"cell", volume({2, 2, 2}, {}, 1, mxCELL_CLASS)},
        {"two_outputs", volume({5, 5, 5}, centre), 2},
        {"dimension_2^31", volume({k2To31, 3, 0}, {})},
    };
}

}  // namespace fuzz
