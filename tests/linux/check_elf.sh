#!/bin/sh
# check_elf.sh NM READELF PLUGIN.mexa64
# Fails unless the shared object exports mexFunction alone, bound to version node
# MEX, needs libmx.so and libmex.so (which the host has loaded before any plug-in),
# calls no C allocation function, and carries no run path (the file that ships must
# not look into the build tree).
set -eu
nm=$1
readelf=$2
plugin=$3
status=0

# Absolute symbols (type A) name version nodes, not code or data.
exports=$("$nm" -D --defined-only --with-symbol-versions "$plugin" | awk '$2 != "A" { print $3 }')
if [ "$exports" != "mexFunction@@MEX" ]; then
  printf 'FAIL %s: exports\n%s\nexpected mexFunction@@MEX\n' "$plugin" "$exports"
  status=1
fi

# Without the C allocator, a plug-in's process heap is operator new and mmap alone:
# what tests/robustness/out_of_memory_test.cpp makes fail.
c_heap=$("$nm" -D --undefined-only "$plugin" | awk '{ sub(/@.*/, "", $NF); print $NF }' |
  grep -Ex 'malloc|calloc|realloc|free|aligned_alloc|posix_memalign|memalign|valloc|strdup' || true)
if [ -n "$c_heap" ]; then
  printf 'FAIL %s: calls the C allocator:\n%s\n' "$plugin" "$c_heap"
  status=1
fi

dynamic=$("$readelf" -d "$plugin")
needed=$(printf '%s\n' "$dynamic" | awk '/\(NEEDED\)/ { gsub(/[][]/, "", $5); print $5 }')
for lib in libmx.so libmex.so; do
  printf '%s\n' "$needed" | grep -qx "$lib" || { echo "FAIL $plugin: does not need $lib"; status=1; }
done
if printf '%s\n' "$dynamic" | grep -Eq '\((RPATH|RUNPATH)\)'; then
  echo "FAIL $plugin: has a run path"
  status=1
fi

[ $status -eq 0 ] && printf 'ok %s: exports mexFunction@@MEX; needs %s\n' "$plugin" "$(echo $needed)"
exit $status
