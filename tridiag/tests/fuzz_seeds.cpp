// The seed corpus of sev_tridiagonal_Thomas's fuzz target (tests/robustness/fuzz/seeds.cpp).
#include <vector>

#include "seeds.hpp"

namespace fuzz {

std::vector<Seed> PluginSeeds() {
    auto doubles = [](std::vector<Values> inputs, bool rows = false) {
        return [=](int nlhs, std::size_t failing) {
            Encoder e(nlhs, static_cast<int>(inputs.size()), failing);
            for (const Values& v : inputs) {
                const std::size_t n = v.size();
                e.Array(mxDOUBLE_CLASS, rows ? Dims{1, n} : Dims{n, 1}, v);
            }
            return e;
        };
    };
    auto odd = [](int count, int position, mxClassID classid, bool complex) {
        return [=](int nlhs, std::size_t failing) {
            Encoder e(nlhs, count, failing);
            for (int k = 0; k < count; ++k) {
                e.Array(k == position ? classid : mxDOUBLE_CLASS, {3, 1}, {2, 5, 11},
                        k == position && complex);
            }
            return e;
        };
    };
    const Values a{2, 5, 11}, b{1, 2}, c{4, 6}, l{2, 2}, d{2, 3, 7}, u{1, 2}, f{4, 20, 45};
    return {
        {"worked_example", doubles({a, b, c}), 3, 3},
        {"worked_example_rows", doubles({a, b, c}, true), 3, 3},
        {"two_factors", doubles({a, b, c}), 2, 2},
        {"one_factor", doubles({a, b, c}), 1, 1},
        {"no_output", doubles({a, b, c}), 0, 1},
        {"solution", doubles({l, d, u, f}), 1, 1},
        {"zero_pivot", doubles({{0, 1}, {1}, {1}}), 3, 3},
        {"order_one", doubles({{-4}, {}, {}}), 3, 3},
        {"order_one_solution", doubles({{}, {-4}, {}, {2}}), 1, 1},
        {"empty", doubles({{}, {}, {}}), 3, 3},
        {"empty_solution", doubles({{}, {}, {}, {}}), 1, 1},
        {"longer_off_diagonals", doubles({{4, 1, 1, 4}, {1, 1, 1, 99}, {1, 1, 1, 99}}), 3, 3},
        {"special_values", doubles({{kNaN, kInf, -0.0, 1e300}, {1e-310, -1, 0.5}, {2, kInf, 3}}), 3,
         3},
        {"b_short", doubles({a, {1}, c}), 3},
        {"c_short", doubles({a, b, {}}), 3},
        {"d_short", doubles({l, {2, 3}, u, f}), 1},
        {"l_short", doubles({{2}, d, u, f}), 1},
        {"a_single", odd(3, 0, mxSINGLE_CLASS, false), 3},
        {"b_int32", odd(3, 1, mxINT32_CLASS, false), 3},
        {"c_logical", odd(3, 2, mxLOGICAL_CLASS, false), 3},
        {"a_char", odd(3, 0, mxCHAR_CLASS, false), 3},
        {"b_complex", odd(3, 1, mxDOUBLE_CLASS, true), 3},
        {"f_cell", odd(4, 3, mxCELL_CLASS, false), 1},
        {"a_sparse",
         [](int nlhs, std::size_t f) {
             return Encoder(nlhs, 3, f)
                 .Sparse(3, 3)
                 .Array(mxDOUBLE_CLASS, {2, 1}, {1, 2})
                 .Array(mxDOUBLE_CLASS, {2, 1}, {1, 2});
         },
         3},
        {"no_input", doubles({}), 3},
        {"two_inputs", doubles({a, b}), 3},
        {"five_inputs", doubles({a, b, c, a, b}), 3},
        {"five_inputs_no_output", doubles({a, b, c, a, b}), 0},
        {"four_outputs", doubles({a, b, c}), 4},
        {"solution_two_outputs", doubles({l, d, u, f}), 2},
        {"c_dimension_2^31",
         [](int nlhs, std::size_t failing) {
             return Encoder(nlhs, 3, failing)
                 .Array(mxDOUBLE_CLASS, {0, 0})
                 .Array(mxDOUBLE_CLASS, {0, 0})
                 .Array(mxDOUBLE_CLASS, {0, k2To31});
         },
         3},
    };
}

}  // namespace fuzz
