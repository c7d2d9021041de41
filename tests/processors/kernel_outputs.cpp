// The outputs of every kernel on fixed inputs, compared bit for bit with what they
// are on x86-64: a processor, a compiler or a flag that changes one rounding, one
// heap order or one step changes a hash here.
//   kernel_outputs EXPECTED DUMPS [REFERENCE]
// EXPECTED   lines "<kernel> <hash>": the FNV-1a hashes of the x86-64 outputs
// DUMPS      a folder that this run writes <kernel>.txt into, an element a line (its
//            bits in hexadecimal, so that the file is the same on every byte order)
// REFERENCE  the DUMPS folder of an x86-64 run: with it, a kernel whose hash differs
//            is reported with its first differing element
// Exits 1 when a hash differs.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "binary_boundary_detection.hpp"
#include "distance_transform_3d.hpp"
#include "heap_scratch.hpp"
#include "path_map.hpp"
#include "tridiagonal_thomas.hpp"

#ifndef MEX_PROCESSOR
#define MEX_PROCESSOR "this processor"
#endif

namespace {

// One kernel's outputs, in order, each element as the bits of its value.
struct Output {
    const char* kernel;
    std::vector<std::uint64_t> elements;
};

// A linear congruential generator: the same numbers from every standard library.
class Numbers {
public:
    std::uint32_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return state_ >> 8;
    }
    // A double k / scale + offset with k below `range`: exact, so the inputs are too.
    double uniform(std::uint32_t range, double scale, double offset) {
        return static_cast<double>(next() % range) / scale + offset;
    }

private:
    std::uint32_t state_ = 12345;
};

std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <class T>
void Append(std::vector<std::uint64_t>& to, const std::vector<T>& values) {
    for (const T v : values) {
        if constexpr (std::is_same_v<T, double>) {
            to.push_back(Bits(v));
        } else {
            to.push_back(static_cast<std::uint64_t>(static_cast<std::uint8_t>(v)));
        }
    }
}

// A 40^3 volume with a source at about one voxel in seven.
std::vector<std::uint8_t> Volume(Numbers& numbers, int side) {
    std::vector<std::uint8_t> volume(static_cast<std::size_t>(side) * side * side);
    for (auto& v : volume) v = numbers.next() % 7 == 0;
    return volume;
}

Output Boundary(const std::vector<std::uint8_t>& volume, int side) {
    std::vector<std::uint8_t> mask(volume.size());
    BinaryBoundaryDetection(volume.data(), side, side, side, 1, mask.data());
    Output out{"boundary", {}};
    Append(out.elements, mask);
    return out;
}

Output Distance(const std::vector<std::uint8_t>& volume, int side) {
    const int dims[3] = {side, side, side};
    std::vector<double> distance(volume.size());
    DistanceTransform3D<unsigned char, double>(volume.data(), distance.data(), dims);
    Output out{"distance", {}};
    Append(out.elements, distance);
    return out;
}

// With spacings of exact multiples of the finest, and with awkward ones.
Output DistanceSpaced(const char* kernel, const std::vector<std::uint8_t>& volume, int side,
                      const double (&spacing)[3]) {
    const int dims[3] = {side, side, side};
    std::vector<double> distance(volume.size());
    DistanceTransform3DSpaced<unsigned char, double>(volume.data(), distance.data(), dims, spacing);
    Output out{kernel, {}};
    Append(out.elements, distance);
    return out;
}

Output PathMap(Numbers& numbers) {
    const std::int64_t rows = 300, cols = 200;
    std::vector<double> image(static_cast<std::size_t>(rows * cols));
    for (auto& v : image) v = numbers.uniform(1000, 100.0, 0.5);
    std::vector<std::int8_t> dx(image.size()), dy(image.size());
    fSeededPathMap(image.data(), rows, cols, 77, 123, 10000.0, dx.data(), dy.data(), kHeapScratch);
    Output out{"pathmap", {}};
    Append(out.elements, dx);
    Append(out.elements, dy);
    return out;
}

Output Tridiagonal(Numbers& numbers) {
    const std::size_t n = 1000;
    std::vector<double> a(n), b(n - 1), c(n - 1), f(n), l(n - 1), d(n), u(n - 1), x(n);
    for (auto& v : a) v = numbers.uniform(1000, 1000.0, 4.0);
    for (auto& v : b) v = numbers.uniform(1000, 1000.0, -0.5);
    for (auto& v : c) v = numbers.uniform(1000, 1000.0, -0.5);
    for (auto& v : f) v = numbers.uniform(20000, 1000.0, -10.0);
    sev_tridiagonal_Thomas_decomposition(a.data(), b.data(), c.data(), l.data(), d.data(), u.data(),
                                         n);
    sev_tridiagonal_Thomas_solution(l.data(), d.data(), u.data(), f.data(), x.data(), n);
    Output out{"tridiag", {}};
    for (const auto* v : {&l, &d, &u, &x}) Append(out.elements, *v);
    return out;
}

std::vector<Output> AllOutputs() {
    Numbers numbers;
    const int side = 40;
    const std::vector<std::uint8_t> volume = Volume(numbers, side);
    return {Boundary(volume, side),
            Distance(volume, side),
            DistanceSpaced("distance_spacing", volume, side, {0.5, 0.5, 2.5}),
            DistanceSpaced("distance_spacing_awkward", volume, side, {0.3, 1.0 / 3, 1.9}),
            PathMap(numbers),
            Tridiagonal(numbers)};
}

std::string Hex(std::uint64_t bits) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, bits);
    return text;
}

std::uint64_t Fnv1a(const std::vector<std::uint64_t>& elements) {
    std::uint64_t hash = 14695981039346656037u;
    for (const std::uint64_t e : elements) {
        for (const char ch : Hex(e) + "\n") {
            hash ^= static_cast<unsigned char>(ch);
            hash *= 1099511628211u;
        }
    }
    return hash;
}

std::map<std::string, std::string> ReadExpected(const char* path) {
    std::map<std::string, std::string> expected;
    std::ifstream in(path);
    std::string kernel, hash;
    while (in >> kernel >> hash) expected[kernel] = hash;
    return expected;
}

void Dump(const Output& out, const std::string& folder) {
    std::ofstream file(folder + "/" + out.kernel + ".txt");
    for (const std::uint64_t e : out.elements) file << Hex(e) << '\n';
}

// Names the first element in which this run's output differs from the reference's.
void ReportFirstDifference(const Output& out, const std::string& reference) {
    std::ifstream file(reference + "/" + out.kernel + ".txt");
    std::string line;
    for (std::size_t i = 0; i < out.elements.size(); ++i) {
        if (!std::getline(file, line)) {
            std::printf("  the reference has %zu elements, here %zu\n", i, out.elements.size());
            return;
        }
        if (line != Hex(out.elements[i])) {
            std::printf("  first differing element: %zu of %zu, %s here, %s in %s\n", i,
                        out.elements.size(), Hex(out.elements[i]).c_str(), line.c_str(),
                        reference.c_str());
            return;
        }
    }
    std::printf("  no element differs from %s (the reference is not x86-64's?)\n",
                reference.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: kernel_outputs EXPECTED DUMPS [REFERENCE]\n");
        return 2;
    }
    const std::map<std::string, std::string> expected = ReadExpected(argv[1]);
    int status = 0;
    for (const Output& out : AllOutputs()) {
        Dump(out, argv[2]);
        const std::string hash = Hex(Fnv1a(out.elements));
        const auto want = expected.find(out.kernel);
        if (want != expected.end() && want->second == hash) {
            std::printf("%s %s: %zu elements as on x86-64\n", MEX_PROCESSOR, out.kernel,
                        out.elements.size());
            continue;
        }
        status = 1;
        std::printf("FAIL %s %s: hash %s, on x86-64 %s\n", MEX_PROCESSOR, out.kernel, hash.c_str(),
                    want == expected.end() ? "(none)" : want->second.c_str());
        if (argc == 4) ReportFirstDifference(out, argv[3]);
    }
    return status;
}
