#!/bin/sh
# package_export_flags.sh STAGED_PACKAGE_SRC
# Fails unless the Octave package's Makefile links every plug-in with the export
# control of the platform's own linker: the version script on ELF systems alone
# (Apple's ld rejects --version-script, and Windows' has no such script).
set -eu
src=$1
status=0
while read -r uname expect; do
  links=$(make -n -B -C "$src" UNAME="$uname" all | grep -e '-o [a-z_A-Z]*\.oct ') || true
  case $expect in
    none) wrong=$(printf '%s\n' "$links" | grep -e '--version-script') || true ;;
    *) wrong=$(printf '%s\n' "$links" | grep -v -e "$expect") || true ;;
  esac
  if [ -z "$links" ] || [ -n "$wrong" ]; then
    printf 'FAIL %s: a plug-in links without the export control %s:\n%s\n' "$uname" "$expect" "$links"
    status=1
  fi
done <<'TABLE'
Linux -Wl,--version-script=gateway/exports/octFunction.map
Darwin none
MINGW64_NT-10.0 none
TABLE
[ $status -eq 0 ] && echo "ok: each platform's export control"
exit $status
