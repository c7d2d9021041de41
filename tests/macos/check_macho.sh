#!/bin/sh
# check_macho.sh OTOOL NM PLUGIN.mexmaci64
# Fails unless the file is an x86-64 bundle (MATLAB loads plug-ins with dlopen,
# not as dylibs) that exports _mexFunction alone, loads libmx, libmex and libmat
# through @rpath (the host supplies the run path), carries no LC_RPATH of its own
# (the file that ships must not look into the build tree) and loads on macOS 10.9.
set -eu
otool=$1
nm=$2
plugin=$3
status=0

# Not a universal file (otool -f shows its fat header); x86-64; file type BUNDLE.
header=$("$otool" -hv "$plugin" | awk '$1 ~ /^MH_(MAGIC|CIGAM)/')
set -- $header
if "$otool" -f "$plugin" | grep -q fat_magic || [ "${2:-}" != X86_64 ]; then
  printf 'FAIL %s: not x86_64 alone:\n%s\n' "$plugin" "$header"
  status=1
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

# The libraries it loads: otool -L's lines after the first (the file's name).
loads=$("$otool" -L "$plugin" | awk 'NR > 1 { print $1 }')
for lib in @rpath/libmx.dylib @rpath/libmex.dylib @rpath/libmat.dylib; do
  printf '%s\n' "$loads" | grep -qx "$lib" || { echo "FAIL $plugin: does not load $lib"; status=1; }
done

# The load commands: no LC_RPATH; the minimum macOS, from LC_VERSION_MIN_MACOSX
# (version) or, from newer linkers, LC_BUILD_VERSION (minos).
commands=$("$otool" -l "$plugin")
if printf '%s\n' "$commands" | grep -Eq '^ *cmd LC_RPATH$'; then
  echo "FAIL $plugin: has an LC_RPATH"
  status=1
fi
minimum=$(printf '%s\n' "$commands" | awk '
  $1 == "cmd"                                  { cmd = $2 }
  cmd == "LC_VERSION_MIN_MACOSX" && $1 == "version" { print $2 }
  cmd == "LC_BUILD_VERSION" && $1 == "minos"   { print $2 }')
if [ "$minimum" != 10.9 ]; then
  printf 'FAIL %s: minimum macOS %s, expected 10.9\n' "$plugin" "${minimum:-not found}"
  status=1
fi

[ $status -eq 0 ] && printf 'ok %s: x86_64 bundle, exports _mexFunction, macOS 10.9; loads %s\n' \
  "$plugin" "$(echo $loads)"
exit $status
