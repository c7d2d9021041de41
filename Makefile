# Quick start: `make demo` (the plug-ins in Octave on an example), `make test` (every test);
# `./run demo` and `./run test` do the same on a machine without make.
# Each build is a CMake preset (CMakePresets.json): plain (build/), sanitized
# (build-asan/), fuzz (build-fuzz/), bench (build-bench/); with CI=true their ci-
# twins, in which every test layer must run and warnings are errors.
FUZZ_SECONDS ?= 60
JOBS         ?= $(shell nproc)
CI_       := $(if $(filter true,$(CI)),ci-)
PLAIN     := $(if $(CI_),ci,plain)
SANITIZED := $(CI_)sanitized
FUZZ      := $(CI_)fuzz
BENCH     := $(CI_)bench
# The builds' own make runs below this one: no "Entering/Leaving directory" lines.
MAKEFLAGS += --no-print-directory
# The package groups of tools/install-deps.sh for the goals asked for, all installed
# by deps before anything is built: build, and fuzz or bench for those goals.
DEPS      := build $(filter fuzz bench,$(MAKECMDGOALS))

.PHONY: deps configure build demo test test-plain test-sanitized fuzz bench release clean

deps:
	@tools/install-deps.sh $(DEPS)

configure: deps
	cmake --preset $(PLAIN)

build: configure
	cmake --build --preset $(PLAIN) -j$(JOBS)

# The demo runs the native Octave flavour (.oct) of each plug-in. It installs only
# what it runs (group demo: the compilers and Octave) and builds only the .oct
# files, its CMake output in a log; its photograph and plotting packages
# (demo-extras) are optional: the demo says what it misses.
demo:
	@tools/install-deps.sh demo
	@JOBS=$(JOBS) tools/quiet-build.sh plain build/demo-build.log \
	  "demo: building the Octave plug-ins in build/octave" octave_plugins
	@tools/install-deps.sh demo-extras || echo "demo: continuing without them (the demo says what it misses)"
	@MEX_OCTAVE_DIR=$(CURDIR)/build/octave octave-cli --norc --no-history demo/demo.m

test: test-plain test-sanitized

test-plain: build
	ctest --preset $(PLAIN) -j$(JOBS)

# The native C++ layers again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the Windows layer has run in the plain build).
test-sanitized: deps
	cmake --preset $(SANITIZED)
	cmake --build --preset $(SANITIZED) -j$(JOBS)
	ctest --preset $(SANITIZED) -j$(JOBS)

# Each plug-in's libFuzzer target for FUZZ_SECONDS, all side by side (clang,
# ASan, UBSan), after one run of every seed.
fuzz: deps
	cmake --preset $(FUZZ)
	cmake --build --preset $(FUZZ) -j$(JOBS)
	ctest --preset $(FUZZ)
	tests/robustness/fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# The benchmark suite beside the tools a user would otherwise pick (installed when
# missing): writes bench/RESULTS.md and its plots. BENCH_SIZE=tiny: a quick run
# whose results go to build-bench/bench/out.
# Its configure's output (ITK's and GDCM's package notices, a hundred lines and
# more) goes to a log, shown only when the configure fails.
bench: deps
	@mkdir -p build-bench
	@echo "cmake --preset $(BENCH) (log: build-bench/configure.log)"
	@cmake --preset $(BENCH) >build-bench/configure.log 2>&1 || \
	  { echo "bench: configure failed; the end of build-bench/configure.log:"; tail -n 30 build-bench/configure.log; exit 1; }
	cmake --build --preset $(BENCH) -j$(JOBS)
	BENCH_SIZE=$(BENCH_SIZE) bench/run.sh build-bench

# The release, from the plain build, in build/release/: the MATLAB archives of
# Linux and Windows, the Octave package, its package index entry and SHA256SUMS,
# the same bytes from the same commit (cmake/MexRelease.cmake). It installs and
# builds only what it ships (group release); its checks are `ctest -L release`.
# The plain preset also under CI=true: the ci one requires every test layer's tools,
# which a release does not install.
release:
	@tools/install-deps.sh release
	@JOBS=$(JOBS) tools/quiet-build.sh plain build/release-build.log \
	  "release: building what it ships in build/" release
	@echo "release: build/release/ holds (SHA256SUMS):" && cat build/release/SHA256SUMS

clean:
	rm -rf build build-asan build-fuzz build-bench
