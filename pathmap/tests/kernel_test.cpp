// The active-list searches, the expansion limit, both propagations on small images
// whose outputs are worked out by hand, and the fast one's scratch handling and
// images beyond 16-bit sizes.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "active_list.hpp"
#include "heap_scratch.hpp"
#include "path_map.hpp"
#include "reference_path_map.hpp"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();

std::vector<SEntry> EntriesWithCosts(const std::vector<float>& costs) {
    std::vector<SEntry> list;
    for (float g : costs) list.push_back(SEntry{0, 0, 0, g});
    return list;
}

TEST(FindMinG, FirstLeastCostBelowTheSearchStart) {
    struct Case {
        std::vector<float> costs;
        std::int64_t expected;
    };
    const Case cases[] = {
        {{5, 3, 3}, 1},         // a tie goes to the first position
        {{2e15f, 1.5e15f}, 0},  // nothing below 1e15: position 0
        {{kNaN, 2}, 1},         // NaN is never chosen
        {{3, kNaN, 1}, 2},      // and passed over between candidates
        {{1e15f, 4}, 1},        // 1e15 itself is not below the start
        {{kNaN, kNaN}, 0},      // only NaN: position 0
        {{1, -kInfF}, 1},       // -infinity is below every cost
        {{-0.0f, 0.0f}, 0},     // equal costs: -0 does not beat +0
    };
    for (const Case& c : cases) {
        const std::vector<SEntry> list = EntriesWithCosts(c.costs);
        EXPECT_EQ(fFindMinG(list.data(), static_cast<std::int64_t>(list.size())), c.expected)
            << ::testing::PrintToString(c.costs);
    }
    const std::vector<SEntry> list = EntriesWithCosts({5, 1});
    EXPECT_EQ(fFindMinG(list.data(), 0), 0);
    EXPECT_EQ(fFindMinG(list.data(), -3), 0);
    EXPECT_EQ(fFindMinG(list.data(), 1), 0);  // only the first count entries are scanned
}

TEST(FindLinInd, FirstMatchingPositionOrMinusOne) {
    std::vector<SEntry> list = {{0, 0, 7, 0}, {0, 0, 9, 0}, {0, 0, 7, 0}};
    EXPECT_EQ(fFindLinInd(list.data(), 3, 7), 0);
    EXPECT_EQ(fFindLinInd(list.data(), 3, 9), 1);
    EXPECT_EQ(fFindLinInd(list.data(), 3, 8), -1);
    EXPECT_EQ(fFindLinInd(list.data(), 1, 9), -1);
    EXPECT_EQ(fFindLinInd(list.data(), 0, 7), -1);
    EXPECT_EQ(fFindLinInd(list.data(), -1, 7), -1);
}

TEST(ExpansionLimit, DiscAreaCappedByThePixelCount) {
    constexpr std::int64_t kMany = std::int64_t{1} << 40;
    struct Case {
        double radius;
        std::int64_t pixels, expected;
    };
    const Case cases[] = {
        {0.5, kMany, 1},           {1, kMany, 3}, {2, kMany, 13},
        {10, kMany, 314},          {0, kMany, 0}, {-1, kMany, 3},
        {10000, kMany, 314000000}, {10000, 9, 9}, {1, 0, 0},
        {1e10, kMany, kMany},      {kInf, 7, 7},  {std::nan(""), 7, 7},
        {1.7e9, kMany, kMany},  // about 9.07e18: fits in 64 bits, capped by the pixels
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expansion_limit(c.radius, c.pixels), c.expected)
            << "radius " << c.radius << ", pixels " << c.pixels;
    }
    EXPECT_EQ(expansion_limit(1.7e9, std::numeric_limits<std::int64_t>::max()),
              static_cast<std::int64_t>((3.14 * 1.7e9) * 1.7e9 + 0.5));
}

// A case of the propagation: the image and the outputs row by row, top to bottom.
struct PathCase {
    std::string name;
    int rows, cols;
    std::vector<double> image;
    int seedX, seedY;  // from 0
    double radius;
    std::vector<int> dx, dy;
};

std::vector<double> ColumnMajor(int rows, int cols, const std::vector<double>& byRow) {
    std::vector<double> out(byRow.size());
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) out[y + x * rows] = byRow[y * cols + x];
    return out;
}

std::vector<int> RowByRow(int rows, int cols, const std::vector<std::int8_t>& columnMajor) {
    std::vector<int> out(columnMajor.size());
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) out[y * cols + x] = columnMajor[y + x * rows];
    return out;
}

const double kNaNd = std::nan("");

std::vector<double> Ones(int pixels) { return std::vector<double>(pixels, 1.0); }

// clang-format off
const std::vector<PathCase> kPathCases = {
    // name, rows, cols, image, seed column and row, radius; dx and dy row by row
    {"Ones3x3Centre", 3, 3, Ones(9), 1, 1, 10000,
     {1, 0, -1,   1, 0, -1,   1, 0, -1},
     {1, 1, 1,    0, 0, 0,    -1, -1, -1}},
    // Row 2, column 1 is offered 0.71 + 1.0 first and 1.0 + 0.71 later: the first stays.
    {"Ones3x3Corner", 3, 3, Ones(9), 0, 0, 10000,
     {0, -1, -1,  0, -1, -1,  0, -1, -1},
     {0, 0, 0,    -1, -1, -1, -1, -1, -1}},
    // Three expansions: columns 0 to 2; column 3 reached, column 4 never.
    {"Row1x5RadiusOne", 1, 5, Ones(5), 0, 0, 1, {0, -1, -1, -1, 0}, {0, 0, 0, 0, 0}},
    {"NegativeRadiusActsAsItsMagnitude", 1, 5, Ones(5), 0, 0, -1,
     {0, -1, -1, -1, 0}, {0, 0, 0, 0, 0}},
    {"RadiusZeroExpandsNothing", 3, 3, Ones(9), 1, 1, 0,
     std::vector<int>(9, 0), std::vector<int>(9, 0)},
    // Radius 0.5: only the seed is expanded, its neighbours keep the steps to it.
    {"OnlyTheSeedExpanded", 3, 3, Ones(9), 1, 1, 0.5,
     {1, 0, -1,   1, 0, -1,   1, 0, -1},
     {1, 1, 1,    0, 0, 0,    -1, -1, -1}},
    {"SinglePixel", 1, 1, {5.0}, 0, 0, 10000, {0}, {0}},
    // The NaN pixel keeps the steps of its first offer and is expanded last.
    {"NaNPixelKeepsFirstSteps", 2, 3, ColumnMajor(2, 3, {1, kNaNd, 1,   1, 1, 1}), 0, 0, 10000,
     {0, -1, -1,  0, -1, -1},
     {0, 0, 1,    -1, -1, 0}},
    // Row 0, column 1 is expanded before the negative pixel offers it a lower cost.
    {"ExpandedPixelKeepsItsSteps", 2, 3, ColumnMajor(2, 3, {0, 1, -100,   1, 1, 1}), 0, 0, 10000,
     {0, -1, -1,  0, 1, 0},
     {0, 0, 0,    -1, -1, -1}},
};
// clang-format on

using Kernel = void (*)(const double* image, int rows, int cols, int seedX, int seedY,
                        double radius, std::int8_t* dx, std::int8_t* dy);

void Reference(const double* image, int rows, int cols, int seedX, int seedY, double radius,
               std::int8_t* dx, std::int8_t* dy) {
    fSeededPathMapReference(image, static_cast<std::int16_t>(rows), static_cast<std::int16_t>(cols),
                            static_cast<std::int16_t>(seedX), static_cast<std::int16_t>(seedY),
                            radius, dx, dy);
}

void Fast(const double* image, int rows, int cols, int seedX, int seedY, double radius,
          std::int8_t* dx, std::int8_t* dy) {
    fSeededPathMap(image, rows, cols, seedX, seedY, radius, dx, dy, kHeapScratch);
}

class PathMapCases : public ::testing::TestWithParam<Kernel> {};

TEST_P(PathMapCases, HandWorkedOutputs) {
    for (const PathCase& c : kPathCases) {
        const std::size_t pixels = static_cast<std::size_t>(c.rows) * c.cols;
        ASSERT_EQ(c.image.size(), pixels) << c.name;
        std::vector<std::int8_t> dx(pixels), dy(pixels);
        GetParam()(c.image.data(), c.rows, c.cols, c.seedX, c.seedY, c.radius, dx.data(),
                   dy.data());
        EXPECT_EQ(RowByRow(c.rows, c.cols, dx), c.dx) << c.name;
        EXPECT_EQ(RowByRow(c.rows, c.cols, dy), c.dy) << c.name;
    }
}

TEST_P(PathMapCases, EmptyImageTouchesNothing) {
    std::int8_t dx = 7, dy = 7;
    const double value = 1.0;
    for (const auto& [rows, cols] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{4, 0}}) {
        GetParam()(&value, rows, cols, 3, 9, 10000, &dx, &dy);
        EXPECT_EQ(dx, 7);
        EXPECT_EQ(dy, 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Reference, PathMapCases, ::testing::Values(&Reference));
INSTANTIATE_TEST_SUITE_P(Fast, PathMapCases, ::testing::Values(&Fast));

// Scratch blocks counted, and the allocation numbered failAt failing.
struct ScratchLog {
    int taken = 0, live = 0, failAt = -1;
} gScratch;

void* CountingAllocate(std::size_t count, std::size_t size) {
    if (gScratch.taken++ == gScratch.failAt) throw std::bad_alloc();
    ++gScratch.live;
    return HeapAllocate(count, size);
}

void CountingRelease(void* block) {
    --gScratch.live;
    HeapRelease(block);
}

constexpr base::ScratchAllocator kCountingScratch{&CountingAllocate, &CountingRelease};

// A front of about 1200 entries: the list grows several times.
TEST(FastScratch, EveryBlockReleasedAlsoWhenAnAllocationFails) {
    const int rows = 3, cols = 600;
    std::vector<double> image(rows * cols, 2.0);
    for (int x = 0; x < cols; ++x) image[1 + rows * x] = 0.0;
    std::vector<std::int8_t> dx(image.size()), dy(image.size());

    gScratch = ScratchLog{};
    fSeededPathMap(image.data(), rows, cols, 0, 1, 10000, dx.data(), dy.data(), kCountingScratch);
    EXPECT_EQ(gScratch.live, 0);
    const int taken = gScratch.taken;
    EXPECT_GT(taken, 3) << "the list never grew";

    for (int failAt = 0; failAt < taken; ++failAt) {
        gScratch = ScratchLog{0, 0, failAt};
        EXPECT_THROW(fSeededPathMap(image.data(), rows, cols, 0, 1, 10000, dx.data(), dy.data(),
                                    kCountingScratch),
                     std::bad_alloc);
        EXPECT_EQ(gScratch.live, 0) << "allocation " << failAt << " failed";
    }
}

// Zero pages reserved without backing, for images larger than this machine's memory;
// only the pages the propagation touches are ever backed.
std::map<void*, std::size_t> gMappings;

void* MapAllocate(std::size_t count, std::size_t size) {
    const std::size_t bytes = count * size;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    gMappings[block] = bytes;
    return block;
}

void MapRelease(void* block) {
    munmap(block, gMappings.at(block));
    gMappings.erase(block);
}

constexpr base::ScratchAllocator kMappedScratch{&MapAllocate, &MapRelease};

template <class T>
struct Mapped {
    explicit Mapped(std::int64_t count)
        : data(static_cast<T*>(MapAllocate(static_cast<std::size_t>(count), sizeof(T)))) {}
    ~Mapped() { MapRelease(data); }
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    T* data;
};

// An image too wide or too tall for 16-bit sizes, run with radius 2 (13 expansions):
// the propagation stays within 14 pixels of the seed, so the window of the image
// that reaches 14 pixels around the seed gives the same steps under the reference.
void ExpectSameAsWindowAroundSeed(std::int64_t rows, std::int64_t cols, std::int64_t seedX,
                                  std::int64_t seedY, bool checkOutside) {
    constexpr std::int64_t kReach = 14;
    const std::int64_t pixels = rows * cols;
    Mapped<double> image(pixels);
    Mapped<std::int8_t> dx(pixels), dy(pixels);
    const std::int64_t x0 = std::max<std::int64_t>(seedX - kReach, 0);
    const std::int64_t x1 = std::min(seedX + kReach, cols - 1);
    const std::int64_t y0 = std::max<std::int64_t>(seedY - kReach, 0);
    const std::int64_t y1 = std::min(seedY + kReach, rows - 1);
    const int wRows = static_cast<int>(y1 - y0 + 1), wCols = static_cast<int>(x1 - x0 + 1);

    std::mt19937_64 rng(5);
    std::vector<double> window(static_cast<std::size_t>(wRows) * wCols);
    for (int x = 0; x < wCols; ++x) {
        for (int y = 0; y < wRows; ++y) {
            const double v = std::uniform_int_distribution<int>(0, 3)(rng);
            window[y + x * wRows] = v;
            image.data[(y0 + y) + (x0 + x) * rows] = v;
        }
    }

    fSeededPathMap(image.data, rows, cols, seedX, seedY, 2.0, dx.data, dy.data, kMappedScratch);
    EXPECT_EQ(gMappings.size(), 3u) << "scratch blocks left behind";

    std::vector<std::int8_t> wdx(window.size()), wdy(window.size());
    Reference(window.data(), wRows, wCols, static_cast<int>(seedX - x0),
              static_cast<int>(seedY - y0), 2.0, wdx.data(), wdy.data());
    int reached = 0;
    for (int x = 0; x < wCols; ++x) {
        for (int y = 0; y < wRows; ++y) {
            const std::int64_t n = (y0 + y) + (x0 + x) * rows;
            ASSERT_EQ(dx.data[n], wdx[y + x * wRows]) << "row " << y0 + y << ", column " << x0 + x;
            ASSERT_EQ(dy.data[n], wdy[y + x * wRows]) << "row " << y0 + y << ", column " << x0 + x;
            reached += dx.data[n] != 0 || dy.data[n] != 0;
        }
    }
    EXPECT_GE(reached, 13);
    if (!checkOutside) return;
    std::int64_t outside = 0;
    for (std::int64_t n = 0; n < pixels; ++n) outside += dx.data[n] != 0 || dy.data[n] != 0;
    EXPECT_EQ(outside, reached);
}

TEST(FastWideImages, ColumnsBeyond16Bits) {
    ExpectSameAsWindowAroundSeed(3, 40000, 39990, 1, true);
}

TEST(FastWideImages, RowsBeyond16Bits) { ExpectSameAsWindowAroundSeed(40000, 3, 1, 35000, true); }

// 2^31 + 2 pixels: linear indices beyond 32 bits.
TEST(FastWideImages, MoreThan2To31Pixels) {
    if (sizeof(void*) < 8)
        GTEST_SKIP() << "an image of 2^31 pixels does not fit a 32-bit address space";
    const std::int64_t cols = (std::int64_t{1} << 30) + 1;
    ExpectSameAsWindowAroundSeed(2, cols, cols - 4, 1, false);
}

// A whole row and a whole column of 40000 ones: every pixel points toward the seed.
TEST(FastWideImages, FullRunAlongALongLine) {
    const std::int64_t length = 40000, seed = 33000;
    const std::vector<double> image(length, 1.0);
    for (const bool alongRow : {true, false}) {
        std::vector<std::int8_t> dx(length), dy(length);
        const std::int64_t rows = alongRow ? 1 : length, cols = alongRow ? length : 1;
        fSeededPathMap(image.data(), rows, cols, alongRow ? seed : 0, alongRow ? 0 : seed, 10000,
                       dx.data(), dy.data(), kHeapScratch);
        const std::vector<std::int8_t>& along = alongRow ? dx : dy;
        const std::vector<std::int8_t>& across = alongRow ? dy : dx;
        for (std::int64_t i = 0; i < length; ++i) {
            ASSERT_EQ(along[i], i < seed ? 1 : i > seed ? -1 : 0) << i;
            ASSERT_EQ(across[i], 0) << i;
        }
    }
}

}  // namespace
