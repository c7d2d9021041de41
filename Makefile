# Quick start: `make demo` (the plug-ins in Octave on an example), `make test` (every test);
# `./run demo` and `./run test` do the same on a machine without make.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS        ?= $(shell nproc)
CMAKE_ARGS  ?=
ifeq ($(CI),true)
  # In CI every test layer must run: a missing host is an error, not a skip.
  CMAKE_ARGS += -DMEX_REQUIRE_ALL_LAYERS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
endif

.PHONY: deps build demo test test-plain test-sanitized fuzz bench clean

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j$(JOBS)

demo: build
	@tools/install-deps.sh demo || echo "demo: continuing without the retinal photograph"
	MEX_OCTAVE_DIR=$(CURDIR)/$(BUILD)/octave octave-cli --norc --no-history demo/demo.m

test: test-plain test-sanitized

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j$(JOBS)

# The native C++ layers again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the Windows layer has run in the plain build).
test-sanitized: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_ARGS) -DMEX_SANITIZE=ON -DMEX_BUILD_OCTAVE=OFF \
	  -DMEX_BUILD_BENCHMARKS=OFF -DMEX_BUILD_WINDOWS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -j$(JOBS)

# Each plug-in's libFuzzer target for FUZZ_SECONDS, all four side by side (clang,
# ASan, UBSan), after one run of every seed and committed finding.
fuzz:
	@tools/install-deps.sh build fuzz
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_ARGS) -DCMAKE_CXX_COMPILER=clang++-14 -DMEX_FUZZ=ON \
	  -DMEX_BUILD_OCTAVE=OFF -DMEX_BUILD_BENCHMARKS=OFF -DMEX_BUILD_WINDOWS=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets
	ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure --no-tests=error
	tests/robustness/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The benchmark suite beside the tools a user would otherwise pick (installed when
# missing): writes bench/RESULTS.md and its plots. BENCH_SIZE=tiny: a quick run
# whose results go to $(BUILD)/bench/out.
bench: build
	@tools/install-deps.sh bench
	BENCH_SIZE=$(BENCH_SIZE) bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
