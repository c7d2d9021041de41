// Writes the seed corpora of the fuzz targets, <dir>/<target>/<case>: the calls of
// the plug-ins' unit and host-level tests (worked examples, refusals, empty and
// thin arrays, odd labels, seeds and radii), plus each successful one with its
// first host allocations failing.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "call.hpp"

namespace {

using fuzz::Encoder;
using Values = std::vector<double>;
using Dims = std::vector<std::size_t>;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
constexpr std::size_t k2To31 = std::size_t{1} << 31;  // one past the 32-bit interface

struct Seed {
    std::string name;
    std::function<Encoder(int nlhs, std::size_t failing)> call;
    int nlhs = 1;
    int allocations = 0;  // host allocations of a successful call: each also fails in turn
};

Values Generate(int count, const std::function<double(int)>& value) {
    Values v(count);
    for (int i = 0; i < count; ++i) v[i] = value(i);
    return v;
}

// An n^3 volume with the cube lo..hi (each coordinate) set to `inside`.
Values Cube(int n, int lo, int hi, double inside) {
    return Generate(n * n * n, [=](int p) {
        const int i = p % n, j = p / n % n, k = p / (n * n);
        const bool in = i >= lo && i <= hi && j >= lo && j <= hi && k >= lo && k <= hi;
        return in ? inside : 0.0;
    });
}

Values Checkerboard(int n) {
    return Generate(n * n * n, [=](int p) { return (p % n + p / n % n + p / (n * n)) % 2 == 0; });
}

Values Random(int count, unsigned seed, int range) {
    return Generate(count, [&seed, range](int) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 16) % range);
    });
}

Encoder Volume(int nlhs, std::size_t failing, const Dims& dims, const Values& v, int nrhs = 1,
               mxClassID classid = mxUINT8_CLASS) {
    Encoder e(nlhs, nrhs, failing);
    e.Array(classid, dims, v);
    return e;
}

std::vector<Seed> BoundarySeeds() {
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

std::vector<Seed> DistanceSeeds() {
    auto volume = [](Dims dims, Values v, int nrhs = 1, mxClassID classid = mxUINT8_CLASS) {
        return [=](int nlhs, std::size_t failing) {
            Encoder e(nlhs, nrhs, failing);
            for (int k = 0; k < nrhs; ++k) e.Array(classid, dims, v);
            return e;
        };
    };
    Values centre(125, 0);
    centre[62] = 1;
    return {
        {"centre_source", volume({5, 5, 5}, centre), 1, 1},
        {"checkerboard8", volume({8, 8, 8}, Checkerboard(8)), 1, 1},
        {"checkerboard16", volume({16, 16, 16}, Checkerboard(16)), 1, 1},
        {"line", volume({9, 3, 3}, Generate(81, [](int p) { return p == 40; })), 1, 1},
        {"random_sources", volume({7, 8, 9}, Random(504, 3, 4)), 1, 1},
        {"no_source", volume({4, 5, 6}, Values(120, 2)), 1, 1},
        {"thin", volume({2, 6, 6}, Values(72, 1)), 1, 1},
        {"empty", volume({0, 4, 4}, {}), 1, 1},
        {"huge_and_empty", volume({0, 65536, 65536}, {}), 1, 1},
        {"no_input", [](int nlhs, std::size_t f) { return Encoder(nlhs, 0, f); }},
        {"two_inputs", volume({5, 5, 5}, centre, 2)},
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

std::vector<Seed> PathMapSeeds() {
    // Image, then x, y and r as double scalars (NaN: no radius).
    auto call = [](Dims dims, Values image, double x, double y, double r = kNaN,
                   bool radius = false) {
        return [=](int nlhs, std::size_t failing) {
            Encoder e(nlhs, radius ? 4 : 3, failing);
            e.Array(mxDOUBLE_CLASS, dims, image);
            e.Array(mxDOUBLE_CLASS, {1, 1}, {x});
            e.Array(mxDOUBLE_CLASS, {1, 1}, {y});
            if (radius) e.Array(mxDOUBLE_CLASS, {1, 1}, {r});
            return e;
        };
    };
    auto odd = [](mxClassID classid, int position, bool complex) {
        return [=](int nlhs, std::size_t failing) {
            Encoder e(nlhs, 3, failing);
            for (int k = 0; k < 3; ++k) {
                const mxClassID c = k == position ? classid : mxDOUBLE_CLASS;
                e.Array(c, k == 0 ? Dims{3, 3} : Dims{1, 1}, k == 0 ? Values(9, 1) : Values{2},
                        k == position && complex);
            }
            return e;
        };
    };
    const Values ones(9, 1);
    const Values costs = Random(1024, 11, 9);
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
             return Encoder(nlhs, 3, f)
                 .Array(mxDOUBLE_CLASS, {3, 3}, Values(9, 1))
                 .Sparse(1, 1)
                 .Array(mxDOUBLE_CLASS, {1, 1}, {2});
         },
         2},
    };
}

std::vector<Seed> TridiagSeeds() {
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

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus dir>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const std::pair<const char*, std::vector<Seed>> targets[] = {
        {"boundary", BoundarySeeds()},
        {"distance", DistanceSeeds()},
        {"pathmap", PathMapSeeds()},
        {"tridiag", TridiagSeeds()},
    };
    for (const auto& [target, seeds] : targets) {
        const std::string dir = root + "/" + target + "/";
        std::filesystem::create_directories(dir);
        for (const Seed& s : seeds) {
            bool ok = Write(dir + s.name, s.call(s.nlhs, 0).bytes());
            for (int k = 1; k <= s.allocations; ++k) {
                ok &= Write(dir + s.name + "_fail" + std::to_string(k), s.call(s.nlhs, k).bytes());
            }
            if (!ok) {
                std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), s.name.c_str());
                return 1;
            }
        }
    }
    return 0;
}
