#!/bin/sh
# check_pe.sh OBJDUMP PLUGIN.mexw64
# Fails unless the DLL exports mexFunction alone, by name, as ordinal 1, and
# imports from libmx.dll (and libmex.dll) and Windows' own DLLs only: nothing
# that a MATLAB installation on Windows lacks, such as a MinGW runtime DLL.
set -eu
objdump=$1
plugin=$2

table=$("$objdump" -p "$plugin")

# The export table: ordinal base, address-table size (hexadecimal) and the name
# table's lines ("[index] name", the ordinal being base + index).
exports=$(printf '%s\n' "$table" | awk '
  /^Ordinal Base/                    { base = $3 }
  /^\tExport Address Table/ && !count { count = $4 }
  /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
  names && NF == 0                   { names = 0 }
  names                              { gsub(/[][]/, ""); print "ordinal", base + $1, $2 }
  END                                { print "entries", count }')
expected="ordinal 1 mexFunction
entries 00000001"
if [ "$exports" != "$expected" ]; then
  printf 'FAIL %s: exports\n%s\nexpected\n%s\n' "$plugin" "$exports" "$expected"
  exit 1
fi

imports=$(printf '%s\n' "$table" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)
status=0
printf '%s\n' "$imports" | grep -qx 'libmx.dll' || { echo "FAIL $plugin: no import from libmx.dll"; status=1; }
for dll in $imports; do
  case $dll in
    libmx.dll | libmex.dll | kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll) ;;
    *) echo "FAIL $plugin: imports from $dll"; status=1 ;;
  esac
done
[ $status -eq 0 ] && printf 'ok %s: exports mexFunction @1; imports %s\n' "$plugin" "$(echo $imports)"
exit $status
