#!/bin/sh
# The boundary kernel's versions (compiler clones of one source, one chosen at load
# time by the processor): the fixed-input outputs on processor models that choose
# each, under qemu-user, against the x86-64 hashes; and here natively.
#   kernel_versions.sh QEMU_X86_64 CPU_LEVEL KERNEL_OUTPUTS EXPECTED DUMPS
set -eu
qemu=$1 probe=$2 outputs=$3 expected=$4 dumps=$5
status=0
# run VERSION [MODEL]: the outputs on MODEL (natively without one), which must
# choose VERSION.
run() {
  version=$1 model=${2:-}
  if [ -n "$model" ]; then
    where="qemu -cpu $model"
    set -- "$qemu" -cpu "$model"
  else
    where=natively
    set --
  fi
  chosen=$("$@" "$probe" 2>/dev/null)
  if [ "$chosen" != "$version" ]; then
    echo "FAIL: $where chooses $chosen, not $version"
    status=1
    return
  fi
  mkdir -p "$dumps/$version"
  if "$@" "$outputs" "$expected" "$dumps/$version" >"$dumps/$version.log" 2>/dev/null; then
    echo "$version ($where): $(grep -c 'as on x86-64' "$dumps/$version.log") outputs as on x86-64"
  else
    echo "FAIL: $version ($where):"
    grep '^FAIL' "$dumps/$version.log"
    status=1
  fi
}
run default qemu64
run avx2 Haswell
native=$("$probe")
if [ "$native" = x86-64-v4 ]; then
  run x86-64-v4
else
  echo "x86-64-v4: not run (this processor chooses $native, and qemu-user emulates no AVX-512)"
fi
exit $status
