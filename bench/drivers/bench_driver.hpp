// Shared by the benchmark drivers: raw binary files in and out, the median of
// repeated timings, and results printed as "name value" lines for the caller.
#ifndef BENCH_DRIVERS_BENCH_DRIVER_HPP
#define BENCH_DRIVERS_BENCH_DRIVER_HPP

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

template <class T>
std::vector<T> ReadRaw(const std::string& path, std::size_t count) {
    std::vector<T> data(count);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw std::runtime_error("cannot open " + path);
    const std::size_t got = std::fread(data.data(), sizeof(T), count, file);
    std::fclose(file);
    if (got != count) throw std::runtime_error("short read from " + path);
    return data;
}

template <class T>
void WriteRaw(const std::string& path, const T* data, std::size_t count) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot create " + path);
    const std::size_t put = std::fwrite(data, sizeof(T), count, file);
    if (std::fclose(file) != 0 || put != count) throw std::runtime_error("short write to " + path);
}

// Median wall-clock seconds of `runs` calls of work(); prepare() runs before each
// call, outside the timed span (to restore inputs that work() overwrites).
template <class Prepare, class Work>
double MedianSeconds(int runs, Prepare&& prepare, Work&& work) {
    std::vector<double> seconds;
    for (int k = 0; k < runs; ++k) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto stop = std::chrono::steady_clock::now();
        seconds.push_back(std::chrono::duration<double>(stop - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    const std::size_t mid = seconds.size() / 2;
    return seconds.size() % 2 ? seconds[mid] : (seconds[mid - 1] + seconds[mid]) / 2;
}

template <class Work>
double MedianSeconds(int runs, Work&& work) {
    return MedianSeconds(runs, [] {}, work);
}

inline void Print(const char* name, double value) { std::printf("%s %.9g\n", name, value); }

// Integer argument `index` of the command line.
inline long long Arg(char** argv, int index) { return std::atoll(argv[index]); }

}  // namespace bench

#endif
