// Out of memory at each allocation of a call in turn, for every plug-in: first
// through the test host (mxCreate*, mxCalloc), then from the process (the
// plug-ins' operator new, mmap and mremap, replaced in this executable: heap_faults.hpp;
// tests/linux/check_elf.sh checks that no plug-in calls the C allocator), where from
// the failing request on the process has no memory left.
// Each such call must end with a host error and leave nothing allocated: no host block, no heap
// block, no array once the host has dropped the outputs of the failed call.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "faults.hpp"
#include "heap_faults.hpp"
#include "testhost.hpp"

namespace {

using testhost::Array;

std::string PluginPath(const std::string& name) {
    return std::string(MEX_PLUGIN_DIR) + "/" + name + ".mexa64";
}

Array Filled(mxClassID classid, std::vector<int> dims, const std::function<double(int)>& value) {
    Array a = testhost::numeric(classid, std::move(dims));
    const std::size_t n = testhost::element_count(a.get());
    for (std::size_t i = 0; i < n; ++i) {
        const double v = value(static_cast<int>(i));
        if (classid == mxUINT8_CLASS) {
            testhost::data<std::uint8_t>(a.get())[i] = static_cast<std::uint8_t>(v);
        } else {
            testhost::data<double>(a.get())[i] = v;
        }
    }
    return a;
}

// A call that succeeds and takes memory, and where that memory comes from.
struct Scenario {
    const char* name;
    const char* plugin;
    int nlhs;
    std::function<std::vector<Array>()> inputs;
    int outputs;        // arrays the call creates
    bool host_scratch;  // scratch from mxCalloc
    bool heap_scratch;  // scratch from operator new or mmap
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

std::vector<Array> CubeAndLabel() {
    std::vector<Array> in;
    in.push_back(Filled(mxUINT8_CLASS, {7, 7, 7}, [](int i) {
        const int x = i % 7, y = i / 7 % 7, z = i / 49;
        return x >= 2 && x <= 4 && y >= 2 && y <= 4 && z >= 2 && z <= 4;
    }));
    in.push_back(testhost::scalar(1));
    return in;
}

// Dense sources, the most heap entries per voxel: the kernel's heap grows
// (mremap) beyond its first block.
std::vector<Array> Checkerboard() {
    std::vector<Array> in;
    in.push_back(Filled(mxUINT8_CLASS, {16, 16, 16},
                        [](int i) { return (i % 16 + i / 16 % 16 + i / 256) % 2 == 0; }));
    return in;
}

// A front of a few hundred pixels: the active list grows beyond its first block.
std::vector<Array> OnesAndCentre() {
    std::vector<Array> in;
    in.push_back(Filled(mxDOUBLE_CLASS, {100, 100}, [](int) { return 1.0; }));
    in.push_back(testhost::scalar(50));
    in.push_back(testhost::scalar(50));
    return in;
}

std::vector<Array> Diagonals(int count) {
    std::vector<Array> in;
    for (int k = 0; k < count; ++k) {
        in.push_back(
            Filled(mxDOUBLE_CLASS, {64, 1}, [k](int i) { return k == 1 ? 4.0 : 1.0 + i; }));
    }
    return in;
}

const Scenario kScenarios[] = {
    {"boundary", "nol_binary_boundary_detection", 1, CubeAndLabel, 1, false, false},
    {"distance", "sev_distance_transform_3d_dll", 1, Checkerboard, 1, false, true},
    {"pathmap", "seeded_path_map", 2, OnesAndCentre, 2, true, false},
    {"tridiag_factors", "sev_tridiagonal_Thomas", 3, [] { return Diagonals(3); }, 3, false, false},
    {"tridiag_one_factor", "sev_tridiagonal_Thomas", 1, [] { return Diagonals(3); }, 1, false,
     true},
    {"tridiag_solution", "sev_tridiagonal_Thomas", 1, [] { return Diagonals(4); }, 1, false, true},
};

enum class Source { kHost, kHeap };

void Arm(Source source, std::size_t nth) {
    if (source == Source::kHost) {
        testhost::faults::fail_host_allocation(nth);
    } else {
        testhost::heap::arm_from(nth);
    }
}

bool Failed(Source source) {
    return source == Source::kHost ? testhost::faults::host_allocation_failed()
                                   : testhost::heap::failed();
}

std::size_t Allocations(Source source) {
    return source == Source::kHost ? testhost::faults::host_allocations()
                                   : testhost::heap::requests();
}

// Makes allocation 1, 2, ... of the call fail in turn until a call gets through,
// checking each failed call; returns how many allocations the call makes.
std::size_t FailEachAllocation(const Scenario& s, Source source) {
    // Named, not a temporary: the plug-in that loaded() keeps is not tied to its argument,
    // but GCC 14 cannot tell (-Wdangling-reference).
    const std::string path = PluginPath(s.plugin);
    const testhost::Plugin& plugin = testhost::loaded(path);
    const std::vector<Array> inputs = s.inputs();
    std::vector<const mxArray*> raw;
    for (const Array& a : inputs) raw.push_back(a.get());
    const std::string out_of_memory =
        source == Source::kHost ? "testhost:nomem" : std::string(s.plugin) + ":outOfMemory";

    for (std::size_t nth = 1; nth < 1000; ++nth) {
        SCOPED_TRACE(testing::Message() << "allocation " << nth);
        const std::size_t arrays = testhost::faults::live_arrays();
        Arm(source, nth);
        testhost::CallResult r = plugin.call(s.nlhs, raw);
        const bool failed = Failed(source);
        Arm(source, 0);
        if (!failed) {
            EXPECT_FALSE(r.raised) << r.identifier << ": " << r.message;
            return nth - 1;
        }
        EXPECT_TRUE(r.raised);
        EXPECT_EQ(r.identifier, out_of_memory);
        EXPECT_EQ(r.message, "Out of memory.");
        EXPECT_EQ(r.leaked_blocks, 0u);
        EXPECT_EQ(testhost::heap::live(), 0);
        r.outputs.clear();  // the host drops the outputs of a failed call
        EXPECT_EQ(testhost::faults::live_arrays(), arrays);
    }
    ADD_FAILURE() << "the call never got through";
    return 0;
}

class OutOfMemory : public testing::TestWithParam<Scenario> {};

TEST_P(OutOfMemory, EveryHostAllocationFailingEndsInTheHostError) {
    const Scenario& s = GetParam();
    const std::size_t before = Allocations(Source::kHost);
    const std::size_t made = FailEachAllocation(s, Source::kHost);
    RecordProperty("host_allocations", static_cast<int>(made));
    EXPECT_GE(Allocations(Source::kHost), before + made);
    if (s.host_scratch) {
        EXPECT_GT(made, static_cast<std::size_t>(s.outputs));
    } else {
        EXPECT_EQ(made, static_cast<std::size_t>(s.outputs));
    }
}

TEST_P(OutOfMemory, EveryHeapAllocationFailingEndsInTheOutOfMemoryError) {
    const Scenario& s = GetParam();
    const std::size_t made = FailEachAllocation(s, Source::kHeap);
    RecordProperty("heap_allocations", static_cast<int>(made));
    if (s.heap_scratch) {
        EXPECT_GT(made, 0u);
    } else {
        EXPECT_EQ(made, 0u);
    }
}

// A plug-in added to the build without a scenario here would go untested.
TEST(OutOfMemoryScenarios, CoverEveryPluginOfTheBuild) {
    std::set<std::string> covered;
    for (const Scenario& s : kScenarios) covered.insert(s.plugin);
    std::set<std::string> built;
    std::stringstream names(MEX_PLUGINS);
    for (std::string name; std::getline(names, name, ',');) built.insert(name);
    EXPECT_EQ(covered, built);
}

INSTANTIATE_TEST_SUITE_P(Calls, OutOfMemory, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             return info.param.name;
                         });

}  // namespace
