#!/bin/sh
# package_flags.sh STAGED_PACKAGE_SRC
# Fails unless the Octave package's Makefile links every plug-in with the export
# control of the platform's own linker (the version script on ELF systems alone:
# Apple's ld rejects --version-script, and Windows' has no such script), and
# compiles everything with the exact arithmetic of the installing machine's
# compiler: no contraction anywhere, and SSE2 arithmetic for 32-bit x86.
set -eu
src=$1
status=0
fail() {
  printf 'FAIL %s\n%s\n' "$1" "$2"
  status=1
}

while read -r uname expect; do
  links=$(make -n -B -C "$src" UNAME="$uname" all | grep -e '-o [a-z_A-Z]*\.oct ') || true
  case $expect in
    none) wrong=$(printf '%s\n' "$links" | grep -e '--version-script') || true ;;
    *) wrong=$(printf '%s\n' "$links" | grep -v -e "$expect") || true ;;
  esac
  if [ -z "$links" ] || [ -n "$wrong" ]; then
    fail "$uname: a plug-in links without the export control $expect:" "$links"
  fi
done <<'TABLE'
Linux -Wl,--version-script=gateway/octave_oct/octFunction.map
Darwin none
MINGW64_NT-10.0 none
TABLE

while read -r target sse2; do
  compiles=$(make -n -B -C "$src" COMPILER_TARGET="$target" all | grep -e '-c \|-o [a-z_A-Z]*\.oct ') || true
  without_flags=$(printf '%s\n' "$compiles" | grep -v -e '-ffp-contract=off') || true
  case $sse2 in
    yes) without_sse2=$(printf '%s\n' "$compiles" | grep -v -e '-msse2 -mfpmath=sse') || true ;;
    no) without_sse2=$(printf '%s\n' "$compiles" | grep -e '-msse2') || true ;;
  esac
  if [ -z "$compiles" ] || [ -n "$without_flags" ] || [ -n "$without_sse2" ]; then
    fail "$target: a compile without the arithmetic flags (SSE2: $sse2):" "$compiles"
  fi
done <<'TABLE'
x86_64-linux-gnu no
i686-linux-gnu yes
i386-pc-linux-gnu yes
aarch64-linux-gnu no
arm-linux-gnueabihf no
TABLE
[ $status -eq 0 ] && echo "ok: each platform's export control and arithmetic flags"
exit $status
