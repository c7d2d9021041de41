// Out of memory at each allocation of a call in turn, for every plug-in (the
// scenarios of each plug-in's <folder>/tests/out_of_memory.cpp): first
// through the test host (mxCreate*, mxCalloc), then from the process (the
// plug-ins' operator new, mmap and mremap, replaced in this executable: heap_faults.hpp;
// tests/linux/check_elf.sh checks that no plug-in calls the C allocator), where from
// the failing request on the process has no memory left.
// Each such call must end with a host error and leave nothing allocated: no host block, no heap
// block, no array once the host has dropped the outputs of the failed call.
#include "out_of_memory.hpp"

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
std::size_t FailEachAllocation(const oom::Scenario& s, Source source) {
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

class OutOfMemory : public testing::TestWithParam<oom::Scenario> {};

TEST_P(OutOfMemory, EveryHostAllocationFailingEndsInTheHostError) {
    const oom::Scenario& s = GetParam();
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
    const oom::Scenario& s = GetParam();
    const std::size_t made = FailEachAllocation(s, Source::kHeap);
    RecordProperty("heap_allocations", static_cast<int>(made));
    if (s.heap_scratch) {
        EXPECT_GT(made, 0u);
    } else {
        EXPECT_EQ(made, 0u);
    }
}

// A plug-in of the build whose scenarios are not linked in would go untested.
TEST(OutOfMemoryScenarios, CoverEveryPluginOfTheBuild) {
    std::set<std::string> covered;
    for (const oom::Scenario& s : oom::Scenarios()) covered.insert(s.plugin);
    std::set<std::string> built;
    std::stringstream names(MEX_PLUGINS);
    for (std::string name; std::getline(names, name, ',');) built.insert(name);
    EXPECT_EQ(covered, built);
}

// The generator runs when GoogleTest starts, after every file's scenarios registered.
INSTANTIATE_TEST_SUITE_P(Calls, OutOfMemory, testing::ValuesIn(oom::Scenarios()),
                         [](const testing::TestParamInfo<oom::Scenario>& info) {
                             return info.param.name;
                         });

}  // namespace

namespace oom {

namespace {
std::vector<Scenario>& Registry() {
    static std::vector<Scenario> scenarios;
    return scenarios;
}
}  // namespace

bool Register(std::vector<Scenario> scenarios) {
    for (Scenario& s : scenarios) Registry().push_back(std::move(s));
    return true;
}

const std::vector<Scenario>& Scenarios() { return Registry(); }

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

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

}  // namespace oom
