// The longest stretch of the distance transform without a question to its
// interrupt query: how long Ctrl-C can wait to be seen. On a side^3 volume
// (default 384) with each voxel a source with probability 1/2 (fixed seed), the
// densest common case and the one whose heap grows the most. Built for Linux and
// for Windows (run it under Wine); prints "name value" lines:
//   polls          questions asked
//   longest_gap_s  the longest time between two questions, the call's start and
//                  end counted as questions
//   longest_gap_after  how many questions came before that gap
//   seconds        the whole call
//   distance_poll_gap [side]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench_driver.hpp"
#include "distance_transform_3d.hpp"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point last_poll;
double longest_gap = 0.0;
long long polls = 0, longest_gap_after = 0;

void Mark() {
    const Clock::time_point now = Clock::now();
    const double gap = std::chrono::duration<double>(now - last_poll).count();
    if (gap > longest_gap) {
        longest_gap = gap;
        longest_gap_after = polls;
    }
    last_poll = now;
}

bool Query() {
    Mark();
    ++polls;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int side = argc > 1 ? static_cast<int>(bench::Arg(argv, 1)) : 384;
    const std::size_t n = std::size_t{1} * side * side * side;
    std::vector<unsigned char> volume(n);
    std::mt19937 rng(2025);
    for (auto& v : volume) v = rng() & 1;
    std::vector<double> distance(n, 0.0);
    const int dims[3] = {side, side, side};

    const double seconds = bench::Seconds([&] {
        last_poll = Clock::now();
        DistanceTransform3D<unsigned char, double>(volume.data(), distance.data(), dims, &Query);
        Mark();
    });
    bench::Print("polls", static_cast<double>(polls));
    bench::Print("longest_gap_s", longest_gap);
    bench::Print("longest_gap_after", static_cast<double>(longest_gap_after));
    bench::Print("seconds", seconds);
    return 0;
}
