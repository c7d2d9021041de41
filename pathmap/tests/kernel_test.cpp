// The active-list searches, the expansion limit and the propagation on small
// images whose outputs are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "active_list.hpp"
#include "literal_path_map.hpp"
#include "path_map.hpp"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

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
        {{5, 3, 3}, 1},                          // a tie goes to the first position
        {{2e15f, 1.5e15f}, 0},                   // nothing below 1e15: position 0
        {{kNaN, 2}, 1},                          // NaN is never chosen
        {{3, kNaN, 1}, 2},     {{1e15f, 4}, 1},  // 1e15 itself is not below the start
        {{kNaN, kNaN}, 0},     {{1, -std::numeric_limits<float>::infinity()}, 1},
        {{-0.0f, 0.0f}, 0},  // equal costs: -0 does not beat +0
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
        EXPECT_EQ(ExpansionLimit(c.radius, c.pixels), c.expected)
            << "radius " << c.radius << ", pixels " << c.pixels;
    }
    EXPECT_EQ(ExpansionLimit(1.7e9, std::numeric_limits<std::int64_t>::max()),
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

const std::vector<PathCase> kPathCases = {
    {"Ones3x3Centre",
     3,
     3,
     std::vector<double>(9, 1.0),
     1,
     1,
     10000,
     {1, 0, -1, 1, 0, -1, 1, 0, -1},
     {1, 1, 1, 0, 0, 0, -1, -1, -1}},
    // Row 2, column 1 is offered 0.71 + 1.0 first and 1.0 + 0.71 later: the first stays.
    {"Ones3x3Corner",
     3,
     3,
     std::vector<double>(9, 1.0),
     0,
     0,
     10000,
     {0, -1, -1, 0, -1, -1, 0, -1, -1},
     {0, 0, 0, -1, -1, -1, -1, -1, -1}},
    // Three expansions: columns 0 to 2; column 3 reached, column 4 never.
    {"Row1x5RadiusOne",
     1,
     5,
     std::vector<double>(5, 1.0),
     0,
     0,
     1,
     {0, -1, -1, -1, 0},
     {0, 0, 0, 0, 0}},
    {"NegativeRadiusActsAsItsMagnitude",
     1,
     5,
     std::vector<double>(5, 1.0),
     0,
     0,
     -1,
     {0, -1, -1, -1, 0},
     {0, 0, 0, 0, 0}},
    {"RadiusZeroExpandsNothing", 3, 3, std::vector<double>(9, 1.0), 1, 1, 0, std::vector<int>(9, 0),
     std::vector<int>(9, 0)},
    // Radius 0.5: only the seed is expanded, its neighbours keep the steps to it.
    {"OnlyTheSeedExpanded",
     3,
     3,
     std::vector<double>(9, 1.0),
     1,
     1,
     0.5,
     {1, 0, -1, 1, 0, -1, 1, 0, -1},
     {1, 1, 1, 0, 0, 0, -1, -1, -1}},
    {"SinglePixel", 1, 1, {5.0}, 0, 0, 10000, {0}, {0}},
    // The NaN pixel keeps the steps of its first offer and is expanded last.
    {"NaNPixelKeepsFirstSteps",
     2,
     3,
     ColumnMajor(2, 3, {1, kNaNd, 1, 1, 1, 1}),
     0,
     0,
     10000,
     {0, -1, -1, 0, -1, -1},
     {0, 0, 1, -1, -1, 0}},
    // Row 0, column 1 is expanded before the negative pixel offers it a lower cost.
    {"ExpandedPixelKeepsItsSteps",
     2,
     3,
     ColumnMajor(2, 3, {0, 1, -100, 1, 1, 1}),
     0,
     0,
     10000,
     {0, -1, -1, 0, 1, 0},
     {0, 0, 0, -1, -1, -1}},
};

using Kernel = void (*)(const double* image, int rows, int cols, int seedX, int seedY,
                        double radius, std::int8_t* dx, std::int8_t* dy);

void Literal(const double* image, int rows, int cols, int seedX, int seedY, double radius,
             std::int8_t* dx, std::int8_t* dy) {
    fSeededPathMapLiteral(image, static_cast<std::int16_t>(rows), static_cast<std::int16_t>(cols),
                          static_cast<std::int16_t>(seedX), static_cast<std::int16_t>(seedY),
                          radius, dx, dy);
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

INSTANTIATE_TEST_SUITE_P(Literal, PathMapCases, ::testing::Values(&Literal));

}  // namespace
