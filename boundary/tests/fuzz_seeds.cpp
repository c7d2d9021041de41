// The seed corpus of nol_binary_boundary_detection's fuzz target (tests/robustness/fuzz/seeds.cpp).
#include <vector>

#include "seeds.hpp"

namespace fuzz {

namespace {

Encoder Volume(int nlhs, std::size_t failing, const Dims& dims, const Values& v, int nrhs = 1,
               mxClassID classid = mxUINT8_CLASS) {
    Encoder e(nlhs, nrhs, failing);
    e.Array(classid, dims, v);
    return e;
}

}  // namespace

std::vector<Seed> PluginSeeds() {
    auto labelled = [](Dims dims, Values v, mxClassID lc, Dims ld, Values lv) {
        return [=](int nlhs, std::size_t failing) {
            Encoder e = Volume(nlhs, failing, dims, v, 2);
            e.Array(lc, ld, lv);
            return e;
        };
    };
    auto volume = [](Dims dims, Values v, mxClassID classid = mxUINT8_CLASS) {
        return [=](int nlhs, std::size_t failing) {
            return Volume(nlhs, failing, dims, v, 1, classid);
        };
    };
    const Values shell = Cube(5, 1, 3, 1), cube7 = Cube(7, 2, 4, 1);
    return {
        {"shell5_label1", labelled({5, 5, 5}, shell, mxDOUBLE_CLASS, {1, 1}, {1}), 1, 1},
        {"shell7_default_label", volume({7, 7, 7}, cube7), 1, 1},
        {"label2_cube", labelled({5, 5, 5}, Cube(5, 1, 3, 2), mxDOUBLE_CLASS, {1, 1}, {2}), 1, 1},
        {"label_1.9", labelled({5, 5, 5}, shell, mxDOUBLE_CLASS, {1, 1}, {1.9})},
        {"label_nan", labelled({5, 5, 5}, shell, mxDOUBLE_CLASS, {1, 1}, {kNaN})},
        {"label_300", labelled({5, 5, 5}, shell, mxDOUBLE_CLASS, {1, 1}, {300})},
        {"label_minus1", labelled({5, 5, 5}, shell, mxINT8_CLASS, {1, 1}, {-1})},
        {"label_logical", labelled({5, 5, 5}, shell, mxLOGICAL_CLASS, {1, 1}, {1})},
        {"label_char", labelled({5, 5, 5}, shell, mxCHAR_CLASS, {1, 2}, {49, 50})},
        {"label_row", labelled({5, 5, 5}, shell, mxUINT16_CLASS, {1, 3}, {1, 0, 7})},
        {"label_empty", labelled({5, 5, 5}, shell, mxDOUBLE_CLASS, {0, 0}, {})},
        {"label_cell", labelled({5, 5, 5}, shell, mxCELL_CLASS, {1, 1}, {})},
        {"random_volume", labelled({6, 7, 8}, Random(336, 7, 3), mxDOUBLE_CLASS, {1, 1}, {0}), 1,
         1},
        {"no_input", [](int nlhs, std::size_t f) { return Encoder(nlhs, 0, f); }},
        {"double_volume", volume({5, 5, 5}, shell, mxDOUBLE_CLASS)},
        {"uint8_2d", volume({5, 5}, Values(25, 1))},
        {"uint8_4d", volume({3, 3, 3, 2}, Values(54, 1))},
        {"thin", volume({2, 6, 6}, Values(72, 1)), 1, 1},
        {"empty", volume({0, 4, 4}, {}), 1, 1},
        {"huge_and_empty", volume({0, 65536, 65536}, {}), 1, 1},
        {"two_outputs", volume({5, 5, 5}, shell), 2},
        {"dimension_2^31", volume({0, k2To31, 3}, {})},
        {"label_dimension_2^31", labelled({5, 5, 5}, shell, mxDOUBLE_CLASS, {k2To31, 0}, {})},
        {"label_sparse",
         [shell](int nlhs, std::size_t f) {
             return Volume(nlhs, f, {5, 5, 5}, shell, 2).Sparse(1, 2);
         }},
    };
}

}  // namespace fuzz
