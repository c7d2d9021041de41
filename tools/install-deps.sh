#!/usr/bin/env bash
# Installs the Debian packages that a job needs, when missing, and checks that
# each one is installed afterwards.
#   tools/install-deps.sh [group...]   groups: build (the default), demo, fuzz, bench, lint
# As root it runs apt-get; otherwise it prints the command to run and fails.
# apt-get runs with --no-install-recommends, so each group lists what its job
# needs on a minimal Debian, recommended packages included.
set -euo pipefail

# The format and lint checks are pinned to clang 14, so that their verdict does not
# change with the machine. Debian 12 packages it; Debian 13 and later do not, and
# there the lint group is empty and the checks say that they are skipped.
lint="clang-format-14 clang-tidy-14"
if (. /etc/os-release && [ "$ID" = debian ] && [ "${VERSION_ID:-99}" -ge 13 ]) 2>/dev/null; then
  lint=""
fi

declare -A groups=(
  # Compilers, the test host's GoogleTest, Octave (the .mex flavour and its test
  # layer), MinGW-w64 and Wine (the Windows layer; googletest for its sources)
  # and valgrind (the memcheck layer).
  [build]="cmake g++ make binutils libgtest-dev libgmock-dev libbenchmark-dev
           octave octave-dev
           g++-mingw-w64-x86-64 wine64 googletest
           valgrind"
  # The retinal photograph, and gnuplot with a font and Ghostscript for the titled
  # tube picture.
  [demo]="python3-skimage gnuplot-nox fonts-freefont-otf ghostscript"
  # The release's clang (14 on Debian 12, 19 on Debian 13), its libFuzzer and
  # sanitizer runtimes: the fuzzers' verdict is a crash, whichever clang built them.
  [fuzz]="clang libclang-rt-dev"
  # The format and lint checks (tools/check-format.sh, tools/check-tidy.sh), above.
  [lint]="$lint"
  # The peers (Octave's image package, ITK, scikit-image, SciPy, LAPACK) and the
  # plots (gnuplot, a font for their text, Ghostscript for the files).
  [bench]="octave-image libinsighttoolkit5-dev python3-skimage python3-scipy liblapack-dev
           gnuplot-nox fonts-freefont-otf ghostscript"
)

packages=()
for g in "${@:-build}"; do
  [ -n "${groups[$g]+set}" ] || { echo "install-deps: unknown group '$g'" >&2; exit 2; }
  # Word splitting on purpose: a group spans several lines.
  read -r -d '' -a list <<<"${groups[$g]}" || true
  packages+=("${list[@]}")
done

not_installed() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

mapfile -t missing < <(not_installed "${packages[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
# apt-get's output goes to a log, shown (its end) only when a step fails; one line
# per group says what is being installed.
log="${TMPDIR:-/tmp}/mexplugins-install-deps.log"
: >"$log"
logged() {
  "$@" >>"$log" 2>&1 && return
  echo "install-deps: '$*' failed; the end of $log:" >&2
  tail -n 25 "$log" >&2
  exit 1
}
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: apt-get update (log: $log)"
logged apt-get update
for g in "${@:-build}"; do
  read -r -d '' -a list <<<"${groups[$g]}" || true
  mapfile -t group_missing < <(not_installed "${list[@]}")
  [ ${#group_missing[@]} -eq 0 ] && continue
  echo "install-deps: installing $g: ${group_missing[*]}"
  logged apt-get install -y --no-install-recommends "${group_missing[@]}"
done

mapfile -t still_missing < <(not_installed "${missing[@]}")
if [ ${#still_missing[@]} -ne 0 ]; then
  echo "install-deps: not installed after apt-get: ${still_missing[*]}" >&2
  exit 1
fi
