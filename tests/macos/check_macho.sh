#!/bin/sh
# check_macho.sh OTOOL NM PLUGIN [ARCH]
# Fails unless PLUGIN is a bundle of ARCH alone (arm64 or x86_64; by default the one
# its suffix names: .mexmaca64 arm64, .mexmaci64 x86_64), as MATLAB loads plug-ins
# with dlopen, not as dylibs; exports _mexFunction alone; loads libmx and libmex
# through @rpath (the host supplies the run path) and nothing else through it, as no
# other of MATLAB's libraries is there wherever a plug-in loads; carries no LC_RPATH of its
# own (the file that ships must not look into the build tree); loads on the oldest
# macOS that the build targets for ARCH (CMakeLists.txt: 11.0 for arm64, 10.9 for
# x86_64); and, for arm64, carries a code signature, without which arm64 macOS does
# not load it. x86_64 code needs none (Intel macOS, Rosetta) and Apple's ld signs it
# only when asked: there the signature is reported, not required. Whether a
# signature is valid takes codesign -v, on a Mac (the build runs it, cmake/MexPlugin.cmake).
set -eu
otool=$1
nm=$2
plugin=$3

case $plugin in
  *.mexmaca64) named=arm64 ;;
  *.mexmaci64) named=x86_64 ;;
  *) named= ;;
esac
arch=${4:-$named}
if [ -z "$arch" ]; then
  echo "check_macho.sh: $plugin: no MATLAB suffix names its architecture; give it (arm64 or x86_64)" >&2
  exit 2
fi
if [ -n "$named" ] && [ "$arch" != "$named" ]; then
  echo "check_macho.sh: $plugin: named for $named, not $arch" >&2
  exit 2
fi
case $arch in
  arm64) cputype=ARM64 oldest=11.0 ;;
  x86_64) cputype=X86_64 oldest=10.9 ;;
  *) echo "check_macho.sh: $plugin: unknown architecture $arch (arm64 or x86_64)" >&2; exit 2 ;;
esac
status=0

# Not a universal file (otool -f shows its fat header); ARCH, its generic subtype.
# The checks below read one architecture's tables, so a wrong one ends the check.
if "$otool" -f "$plugin" | grep -q fat_magic; then
  echo "FAIL $plugin: not $arch alone: a universal file"
  exit 1
fi
header=$("$otool" -hv "$plugin" | awk '$1 ~ /^MH_(MAGIC|CIGAM)/')
set -- $header
if [ "${2:-}" != "$cputype" ] || [ "${3:-}" != ALL ]; then
  printf 'FAIL %s: not %s alone:\n%s\n' "$plugin" "$arch" "$header"
  exit 1
fi
case " $header " in
  *" BUNDLE "*) ;;
  *) printf 'FAIL %s: not a bundle:\n%s\n' "$plugin" "$header"; status=1 ;;
esac

exports=$("$nm" -g -U -j "$plugin")
if [ "$exports" != "_mexFunction" ]; then
  printf 'FAIL %s: exports\n%s\nexpected _mexFunction\n' "$plugin" "$exports"
  status=1
fi

# The libraries it loads: otool -L's lines after the first (the file's name), but for
# a dylib's own install name (otool -D), which otool -L lists too.
id=$("$otool" -D "$plugin" | awk 'NR > 1 { print $1 }')
loads=$("$otool" -L "$plugin" | awk -v id="$id" 'NR > 1 && $1 != id { print $1 }')
for lib in @rpath/libmx.dylib @rpath/libmex.dylib; do
  printf '%s\n' "$loads" | grep -qx "$lib" || { echo "FAIL $plugin: does not load $lib"; status=1; }
done
others=$(printf '%s\n' "$loads" | grep '^@rpath/' | grep -vx -e @rpath/libmx.dylib -e @rpath/libmex.dylib || true)
if [ -n "$others" ]; then
  echo "FAIL $plugin: loads through @rpath more than libmx and libmex: $(echo $others)"
  status=1
fi

# The load commands: no LC_RPATH; the minimum macOS, from LC_VERSION_MIN_MACOSX
# (version) or, for 10.14 and later and from newer linkers, LC_BUILD_VERSION
# (minos); the code signature.
commands=$("$otool" -l "$plugin")
if printf '%s\n' "$commands" | grep -Eq '^ *cmd LC_RPATH$'; then
  echo "FAIL $plugin: has an LC_RPATH"
  status=1
fi
minimum=$(printf '%s\n' "$commands" | awk '
  $1 == "cmd"                                  { cmd = $2 }
  cmd == "LC_VERSION_MIN_MACOSX" && $1 == "version" { print $2 }
  cmd == "LC_BUILD_VERSION" && $1 == "minos"   { print $2 }')
if [ "$minimum" != "$oldest" ]; then
  printf 'FAIL %s: minimum macOS %s, expected %s\n' "$plugin" "${minimum:-not found}" "$oldest"
  status=1
fi
signature=signed
if ! printf '%s\n' "$commands" | grep -Eq '^ *cmd LC_CODE_SIGNATURE$'; then
  signature=unsigned
  if [ "$arch" = arm64 ]; then
    echo "FAIL $plugin: no code signature (LC_CODE_SIGNATURE), which arm64 macOS requires"
    status=1
  fi
fi

[ $status -eq 0 ] && printf 'ok %s: %s bundle, exports _mexFunction, macOS %s, %s; loads %s\n' \
  "$plugin" "$arch" "$oldest" "$signature" "$(echo $loads)"
exit $status
