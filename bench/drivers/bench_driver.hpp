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

// Median over `pairs` pairs of rounds of the time ratio b / a, each pair timed
// a, b, b, a: neither the order of the calls nor a steady drift of the machine
// favours one side.
template <class A, class B>
double MedianRatio(int pairs, A&& a, B&& b) {
    std::vector<double> ratios;
    for (int k = 0; k < pairs; ++k) {
        const double a1 = Seconds(a), b1 = Seconds(b), b2 = Seconds(b), a2 = Seconds(a);
        ratios.push_back((b1 + b2) / (a1 + a2));
    }
    return Median(ratios);
}

// Linux's count of this process's resident memory, in bytes: field `name` of
// /proc/self/status (VmRSS now, VmHWM its peak).
inline double StatusBytes(const char* name) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) throw std::runtime_error("cannot read /proc/self/status");
    char line[256];
    double kib = -1;
    const std::string prefix = std::string(name) + ":";
    while (std::fgets(line, sizeof line, status)) {
        if (std::string(line).rfind(prefix, 0) == 0) kib = std::atof(line + prefix.size());
    }
    std::fclose(status);
    if (kib < 0) throw std::runtime_error(prefix + " not in /proc/self/status");
    return kib * 1024;
}

// How far above what was resident before it the process's resident memory rose
// during one call of work(), in bytes: the peak is reset first (writing 5 to
// /proc/self/clear_refs), then read after the call.
template <class Work>
double PeakResidentBytes(Work&& work) {
    std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    if (!clear || std::fputs("5", clear) < 0 || std::fclose(clear) != 0) {
        throw std::runtime_error("cannot reset the peak in /proc/self/clear_refs");
    }
    const double before = StatusBytes("VmRSS");
    work();
    return StatusBytes("VmHWM") - before;
}

inline void Print(const char* name, double value) { std::printf("%s %.9g\n", name, value); }

// Integer argument `index` of the command line.
inline long long Arg(char** argv, int index) { return std::atoll(argv[index]); }

}  // namespace bench

#endif
