#!/usr/bin/env bash
# Installs the Debian packages that a job needs, when missing.
#   tools/install-deps.sh [group...]   groups: build (the default), demo, fuzz, bench
# As root it runs apt-get; otherwise it prints the command to run and fails.
set -euo pipefail

declare -A groups=(
  [build]="cmake g++ make binutils libgtest-dev libgmock-dev libbenchmark-dev octave liboctave-dev
           g++-mingw-w64-x86-64 wine64 googletest valgrind"
  [demo]="python3-skimage"
  [fuzz]="clang-14 libclang-rt-14-dev"
  [bench]="octave-image libinsighttoolkit5-dev python3-skimage python3-scipy liblapack-dev gnuplot-nox"
)

packages=()
for g in "${@:-build}"; do
  [ -n "${groups[$g]+set}" ] || { echo "install-deps: unknown group '$g'" >&2; exit 2; }
  read -r -a list <<<"${groups[$g]}"
  packages+=("${list[@]}")
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
