#!/bin/sh
# reproducible.sh CMAKE SOURCE RELEASE [-DSETTING=VALUE...]
# Makes a second release from SOURCE in a new build folder, later, with the first
# one's settings of the release (its links), and fails unless its SHA256SUMS is
# byte for byte that of RELEASE.
set -eu
cmake=$1 source=$2 release=$3
shift 3
other=$(mktemp -d)
trap 'rm -rf "$other"' EXIT
"$cmake" -S "$source" -B "$other" -DMEX_BUILD_BENCHMARKS=OFF "$@" >"$other.log" 2>&1 &&
  "$cmake" --build "$other" --target release -j"$(nproc)" >>"$other.log" 2>&1 ||
  { tail -n 30 "$other.log"; rm -f "$other.log"; exit 1; }
rm -f "$other.log"
if ! cmp -s "$release/SHA256SUMS" "$other/release/SHA256SUMS"; then
  echo "FAIL: a second release differs:"
  diff "$release/SHA256SUMS" "$other/release/SHA256SUMS" || true
  exit 1
fi
echo "ok: two releases, one commit, the same bytes:"
cat "$release/SHA256SUMS"
