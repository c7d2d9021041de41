#!/bin/sh
# check_pe.sh PE_TABLE PLUGIN.mexw64
# Fails unless the DLL is x86-64, exports mexFunction alone, by name, as ordinal 1,
# and imports from libmx.dll and libmex.dll and Windows' own DLLs only: nothing
# that a MATLAB installation on Windows lacks, such as a MinGW runtime DLL.
# PE_TABLE (tests/windows/pe_table.cpp) reads the headers from the file itself.
set -eu
pe_table=$1
plugin=$2

table=$("$pe_table" "$plugin")
status=0

# Machine 8664 (x86-64); ordinal base 1, one address-table entry, one name.
header=$(printf '%s\n' "$table" | grep -v '^import ')
expected="machine 8664
exports 1 1 1
export 1 mexFunction"
if [ "$header" != "$expected" ]; then
  printf 'FAIL %s: machine and exports\n%s\nexpected\n%s\n' "$plugin" "$header" "$expected"
  status=1
fi

imports=$(printf '%s\n' "$table" | awk '$1 == "import" { print tolower($2) }' | sort -u)
for dll in libmx.dll libmex.dll; do
  printf '%s\n' "$imports" | grep -qx "$dll" || { echo "FAIL $plugin: no import from $dll"; status=1; }
done
for dll in $imports; do
  case $dll in
    libmx.dll | libmex.dll | kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll) ;;
    *) echo "FAIL $plugin: imports from $dll"; status=1 ;;
  esac
done
[ $status -eq 0 ] && printf 'ok %s: exports mexFunction @1; imports %s\n' "$plugin" "$(echo $imports)"
exit $status
