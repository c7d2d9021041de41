// The exact transform's outputs on fixed volumes, for tests/processors: D and IDX
// with unit spacing, with spacings of exact binary fractions and with awkward ones
// on dense and on sparse features, and the integer square root past 2^53.
#include "kernel_outputs.hpp"

#include <cstdint>
#include <vector>

#include "exact_distance_transform.hpp"

namespace processors {
namespace {

struct Volume3 {
    std::vector<std::uint8_t> elements;
    std::int64_t dims[3];
};

// A feature where the generator's number is a multiple of `one_in`.
Volume3 Features(Numbers& numbers, std::int64_t d0, std::int64_t d1, std::int64_t d2,
                 std::uint32_t one_in) {
    Volume3 v{std::vector<std::uint8_t>(static_cast<std::size_t>(d0 * d1 * d2)), {d0, d1, d2}};
    for (auto& e : v.elements) e = numbers.next() % one_in == 0;
    return v;
}

// D, then IDX when `nearest`.
Output Transform(const char* kernel, const Volume3& v, const double* spacing, bool nearest) {
    std::vector<double> distance(v.elements.size());
    std::vector<std::uint32_t> indices(nearest ? v.elements.size() : 0);
    ExactDistanceTransform<std::uint8_t, std::uint32_t>(
        v.elements.data(), v.dims, spacing, distance.data(), nearest ? indices.data() : nullptr);
    Output out{kernel, {}};
    Append(out.elements, distance);
    for (const std::uint32_t f : indices) out.elements.push_back(f);
    return out;
}

// Integers from 2^53 to 2^64 - 1, where the double of n is rounded.
Output RoundedRoots(Numbers& numbers) {
    Output out{"exact_rounded_root", {}};
    for (int k = 0; k < 4096; ++k) {
        std::uint64_t n = numbers.next();
        n = n << 24 | numbers.next();
        n = n << 16 | (numbers.next() & 0xffffU);
        n |= std::uint64_t{1} << (53 + k % 11);
        out.elements.push_back(Bits(rounded_square_root(n)));
    }
    return out;
}

}  // namespace

std::vector<Output> KernelOutputs() {
    Numbers numbers;
    const Volume3 dense = Features(numbers, 40, 40, 40, 7);
    const Volume3 sparse = Features(numbers, 48, 36, 24, 2000);
    const double exact[3] = {0.5, 0.5, 2.5}, awkward[3] = {0.3, 1.0 / 3, 1.9},
                 turned[3] = {1.9, 0.3, 1.0 / 3};
    return {Transform("exact", dense, nullptr, true),
            Transform("exact_spacing", dense, exact, false),
            Transform("exact_spacing_awkward", dense, awkward, true),
            Transform("exact_sparse", sparse, nullptr, true),
            Transform("exact_sparse_awkward", sparse, turned, true),
            RoundedRoots(numbers)};
}

}  // namespace processors
