// Shared by the benchmark drivers (and the kernels' benchmarks): raw binary files
// in and out, timings and their medians, and results printed as "name value"
// lines for the caller.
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

// Wall-clock seconds of one call of work().
template <class Work>
double Seconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const std::size_t mid = seconds.size() / 2;
    return seconds.size() % 2 ? seconds[mid] : (seconds[mid - 1] + seconds[mid]) / 2;
}

// Median seconds of `runs` calls of work().
template <class Work>
double MedianSeconds(int runs, Work&& work) {
    std::vector<double> seconds;
    for (int k = 0; k < runs; ++k) seconds.push_back(Seconds(work));
    return Median(seconds);
}

// Median over `rounds` rounds of seconds(b) / seconds(a), a and b timed back to
// back in each round, taking turns to go first: the cost of b relative to a, with
// the machine's drift shared by both.
template <class A, class B>
double MedianRatio(int rounds, A&& a, B&& b) {
    std::vector<double> ratios;
    for (int k = 0; k < rounds; ++k) {
        double ta, tb;
        if (k % 2 == 0) {
            ta = Seconds(a);
            tb = Seconds(b);
        } else {
            tb = Seconds(b);
            ta = Seconds(a);
        }
        ratios.push_back(tb / ta);
    }
    return Median(ratios);
}

inline void Print(const char* name, double value) { std::printf("%s %.9g\n", name, value); }

// Integer argument `index` of the command line.
inline long long Arg(char** argv, int index) { return std::atoll(argv[index]); }

}  // namespace bench

#endif
