#!/usr/bin/env bash
# CI, the tests: check the format and the workflow, install what the tests need,
# run the README's test command with every layer required, then the workflow's
# scripts on the release that the tests made. The plain build's tests leave the
# x86-64 kernel outputs in build/kernel-outputs, which .ci/processors.sh compares
# other processors with when it runs in the same tree (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/check-format.sh
.ci/validate-workflow.sh

# CI=true takes the ci presets, with MEX_REQUIRE_ALL_LAYERS: a layer whose host or
# tool is missing fails the configure step instead of being reported as skipped.
CI=true ./run test
echo "CI: all test layers passed."

# The workflow's steps on the release that the tests made: each MATLAB archive
# unpacked as the MATLAB jobs unpack theirs, and the Octave package installed,
# tested and run through the MATLAB suite as the Octave jobs do on other systems.
for platform in glnxa64 win64; do
  .ci/unpack-archive.sh build/release "$platform" "build/unpacked-$platform"
done
.ci/octave-package.sh build/release/mexplugins-*.tar.gz
echo "CI: the workflow's release steps passed."
