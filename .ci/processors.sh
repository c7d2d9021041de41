#!/usr/bin/env bash
# .ci/processors.sh [REFERENCE]
# CI, other processors and lint: the kernels, their unit tests and the test host on
# aarch64, s390x, ppc64el, riscv64, i686 and armhf, their outputs bit for bit those
# of x86-64; the Octave package on emulated arm64; clang-tidy on the shipped code.
# REFERENCE: the x86-64 kernel outputs that the plain build's tests of this tree
# wrote (.ci/run passes build/kernel-outputs); without it, as in a job of its own,
# tools/cross-check.sh builds and tests x86-64 first for them.
set -euo pipefail
cd "$(dirname "$0")/.."
reference=${1:-}

if [ -n "$reference" ]; then
  REFERENCE=$reference tools/cross-check.sh
else
  tools/cross-check.sh
fi
echo "CI: other processors passed."

# The Octave package installed and tested in an emulated Debian arm64 root
# (about 10 minutes on a new machine, most of it installing Octave there). GitHub's
# containers are unprivileged, /proc/sys read-only: no binfmt_misc to run arm64
# programs through qemu. There the workflow's octave job on a real arm64 machine
# takes its place, and this says so.
if [ "${GITHUB_ACTIONS:-}" = true ] && findmnt -no OPTIONS /proc/sys 2>/dev/null | grep -qw ro; then
  echo "CI: the Octave package on emulated arm64: SKIPPED: /proc/sys is read-only in this" \
    "container (no binfmt_misc); the workflow's octave job (ubuntu-24.04-arm) runs it on arm64."
else
  tools/arm64-octave-check.sh
  echo "CI: the Octave package passed on arm64."
fi

# clang-tidy on the shipped code, with the compile commands of the plain build: the
# one just tested, else configured here (the ci preset, as the tests configure it).
[ -f build/compile_commands.json ] || CI=true ./run configure
tools/check-tidy.sh build
