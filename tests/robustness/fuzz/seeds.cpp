// Writes the seed corpus of one fuzz target into <dir>/<case> (seeds.hpp): linked
// with the target's <folder>/tests/fuzz_seeds.cpp as fuzz_seeds_<folder>.
#include "seeds.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

// Calls value in index order from 0, which Random needs because its generator carries state from
// one call to the next.
Values Generate(int count, const std::function<double(int)>& value) {
    Values v(count);
    for (int i = 0; i < count; ++i) v[i] = value(i);
    return v;
}

Values Cube(int n, int lo, int hi, double inside) {
    return Generate(n * n * n, [=](int p) {
        // The first coordinate varies fastest: with n = 4, p = 27 gives i = 3, j = 2, k = 1.
        const int i = p % n, j = p / n % n, k = p / (n * n);
        const bool in = i >= lo && i <= hi && j >= lo && j <= hi && k >= lo && k <= hi;
        return in ? inside : 0.0;
    });
}

Values Checkerboard(int n) {
    // Cells with an even coordinate sum are 1, so n = 2 gives 1, 0, 0, 1, 0, 1, 1, 0.
    return Generate(n * n * n, [=](int p) { return (p % n + p / n % n + p / (n * n)) % 2 == 0; });
}

Values Random(int count, unsigned seed, int range) {
    return Generate(count, [&seed, range](int) {
        // Unsigned arithmetic wraps modulo 2^32, and range must be positive. Seed 1 becomes
        // 1103527590, whose upper 16 bits are 16838, so range 10 yields 8.
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 16) % range);
    });
}

}  // namespace fuzz

namespace {

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write, and its result
    // counts because buffered bytes may fail only then.
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus dir>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    std::filesystem::create_directories(dir);
    for (const fuzz::Seed& s : fuzz::PluginSeeds()) {
        bool ok = Write(dir + s.name, s.call(s.nlhs, 0).bytes());
        for (int k = 1; k <= s.allocations; ++k) {
            // With allocations = 2 a seed gives three files: name, name_fail1 and name_fail2.
            ok &= Write(dir + s.name + "_fail" + std::to_string(k), s.call(s.nlhs, k).bytes());
        }
        if (!ok) {
            std::fprintf(stderr, "cannot write %s%s\n", dir.c_str(), s.name.c_str());
            return 1;
        }
    }
    return 0;
}
