#!/bin/sh
# package_export_flags.sh STAGED_PACKAGE_SRC
# Fails unless the Octave package's Makefile links every plug-in with the export
# list of the platform's own linker: Apple's ld rejects --version-script, and
# GNU ld reads the .def file only on Windows.
set -eu
src=$1
status=0
while read -r uname flag; do
  links=$(make -n -B -C "$src" UNAME="$uname" all | grep -e '--mex') || true
  if [ -z "$links" ] || printf '%s\n' "$links" | grep -qv -e "$flag"; then
    printf 'FAIL %s: not every plug-in links with %s:\n%s\n' "$uname" "$flag" "$links"
    status=1
  fi
done <<'TABLE'
Linux -Wl,--version-script=gateway/exports/mexFunction.map
Darwin -Wl,-exported_symbols_list,gateway/exports/mexFunction.exports
MINGW64_NT-10.0 -Wl,gateway/exports/mexFunction.def
TABLE
[ $status -eq 0 ] && echo "ok: each platform's export list"
exit $status
