#!/bin/sh
# check_macho_test.sh CLANG LD64_LLD OTOOL NM LIPO
# tests/macos/check_macho.sh on plug-ins linked here for either architecture with
# lld, so that no Mac is needed: right ones, which it must accept, and ones with one
# fault each, which it must refuse for that fault alone (one FAIL line, naming it).
# The files are left in ./macho_fixtures.
set -eu
clang=$1
ld=$2
otool=$3
nm=$4
lipo=$5
here=$(cd "$(dirname "$0")" && pwd)
rm -rf macho_fixtures
mkdir macho_fixtures
cd macho_fixtures

# The oldest macOS that the build targets for each architecture (CMakeLists.txt),
# and MATLAB's name for it.
oldest() { case $1 in arm64) echo 11.0 ;; x86_64) echo 10.9 ;; esac; }
matlab_arch() { case $1 in arm64) echo maca64 ;; x86_64) echo maci64 ;; esac; }

# stand_in ARCH INSTALL_NAME FILE: a host library that defines nothing.
stand_in() {
  "$ld" -dylib -arch "$1" -platform_version macos "$(oldest "$1")" 14.0 -install_name "$2" \
    -o "$3" "$1/empty.o"
}

# For each architecture: the plug-in's objects, right and wrong, and stand-ins for
# libmx, libmex and libmat named @rpath/lib<name>.dylib as MATLAB's are (the plug-ins
# link the first two alone), and one for libmx named by its absolute path in a MATLAB
# installation.
for arch in arm64 x86_64; do
  mkdir -p $arch/absolute
  target=$arch-apple-macos$(oldest $arch)
  for object in plugin: no-entry:-DMACHO_FIXTURE_NO_ENTRY extra-export:-DMACHO_FIXTURE_EXTRA_EXPORT; do
    "$clang" --target="$target" -nostdlibinc -fvisibility=hidden -O1 -I "$here/../../gateway/common" \
      ${object#*:} -c "$here/macho_fixture.c" -o $arch/${object%%:*}.o
  done
  "$clang" --target="$target" -x c -c /dev/null -o $arch/empty.o
  for lib in mx mex mat; do
    stand_in $arch @rpath/lib$lib.dylib $arch/lib$lib.dylib
  done
  stand_in $arch "/Applications/MATLAB.app/bin/$(matlab_arch $arch)/libmx.dylib" $arch/absolute/libmx.dylib
done

# link FAULT ARCH FILE: the plug-in linked for ARCH as the build links it against a
# MATLAB installation (its libmx and libmex by path, from a folder that holds libmat
# too), but for the one fault named (right: none). Host functions are looked up at load time,
# as the stand-in libraries define none.
link() {
  kind=-bundle object=plugin minimum=$(oldest "$2") flags= libs="$2/libmx.dylib $2/libmex.dylib"
  case $1 in
    right) ;;
    universal)
      link right arm64 "$3.arm64"
      link right x86_64 "$3.x86_64"
      "$lipo" -create "$3.arm64" "$3.x86_64" -output "$3"
      return ;;
    arm64e)
      # lld writes the generic subtype alone: the header's cpusubtype (offset 8) is
      # set to CPU_SUBTYPE_ARM64E, 2, afterwards.
      link right arm64 "$3"
      printf '\002' | dd of="$3" bs=1 seek=8 conv=notrunc 2>/dev/null
      return ;;
    dylib) kind="-dylib -install_name @rpath/plugin.dylib" ;;
    no-entry | extra-export) object=$1 ;;
    absolute-libmx) libs="$2/absolute/libmx.dylib $2/libmex.dylib" ;;
    libmat) libs="$libs $2/libmat.dylib" ;;
    rpath) flags="-rpath @loader_path" ;;
    minimum-*) minimum=${1#minimum-} ;;
    signed) flags=-adhoc_codesign ;;
    unsigned) flags=-no_adhoc_codesign ;;
    *) echo "check_macho_test.sh: no fault $1" >&2; exit 2 ;;
  esac
  "$ld" $kind -arch "$2" -platform_version macos "$minimum" 14.0 -undefined dynamic_lookup $flags \
    -o "$3" "$2/$object.o" $libs
}

# Each case: the fault, the architecture, the file's suffix, the ARCH argument (-
# for none), and what check_macho.sh must do: accept it (ok), refuse it (FAIL) or
# refuse the call (usage), saying what the rest of the line says.
failed=0
n=0
while read -r fault arch suffix given verdict says; do
  case $fault in '#'* | '') continue ;; esac
  n=$((n + 1))
  file=$n-$fault-$arch$suffix
  link "$fault" "$arch" "$file" </dev/null
  set -- "$otool" "$nm" "$file"
  [ "$given" = - ] || set -- "$@" "$given"
  status=0
  output=$(sh "$here/check_macho.sh" "$@" 2>&1 </dev/null) || status=$?
  case $verdict in
    ok) expected=0 prefix="ok $file: " ;;
    FAIL) expected=1 prefix="FAIL $file: " ;;
    usage) expected=2 prefix="check_macho.sh: $file: " ;;
  esac
  fails=$(printf '%s\n' "$output" | grep -c '^FAIL' || true)
  if [ "$status" -eq "$expected" ] && printf '%s\n' "$output" | grep -qF "$prefix$says" &&
     { [ "$verdict" != FAIL ] || [ "$fails" -eq 1 ]; }; then
    printf 'as expected (%s, exit %s): %s\n' "$verdict" "$status" "$(printf '%s\n' "$output" | grep -F "$prefix")"
  else
    printf 'WRONG %s: expected %s "%s", got exit %s:\n%s\n' "$file" "$verdict" "$says" "$status" "$output"
    failed=$((failed + 1))
  fi
done <<'CASES'
# fault        arch    suffix      ARCH    verdict  what it says
right          arm64   .mexmaca64  -       ok       arm64 bundle, exports _mexFunction, macOS 11.0, signed
right          x86_64  .mexmaci64  -       ok       x86_64 bundle, exports _mexFunction, macOS 10.9, unsigned
signed         x86_64  .mexmaci64  -       ok       x86_64 bundle, exports _mexFunction, macOS 10.9, signed
right          arm64   .bundle     arm64   ok       arm64 bundle
right          x86_64  .mexmaca64  -       FAIL     not arm64 alone
right          arm64   .mexmaci64  -       FAIL     not x86_64 alone
universal      both    .mexmaca64  -       FAIL     not arm64 alone: a universal file
arm64e         arm64   .mexmaca64  -       FAIL     not arm64 alone
dylib          arm64   .mexmaca64  -       FAIL     not a bundle
extra-export   arm64   .mexmaca64  -       FAIL     exports
no-entry       x86_64  .mexmaci64  -       FAIL     exports
absolute-libmx arm64   .mexmaca64  -       FAIL     does not load @rpath/libmx.dylib
libmat         arm64   .mexmaca64  -       FAIL     loads through @rpath more than libmx and libmex: @rpath/libmat.dylib
libmat         x86_64  .mexmaci64  -       FAIL     loads through @rpath more than libmx and libmex: @rpath/libmat.dylib
rpath          x86_64  .mexmaci64  -       FAIL     has an LC_RPATH
minimum-12.0   arm64   .mexmaca64  -       FAIL     minimum macOS 12.0, expected 11.0
minimum-11.0   x86_64  .mexmaci64  -       FAIL     minimum macOS 11.0, expected 10.9
unsigned       arm64   .mexmaca64  -       FAIL     no code signature
right          arm64   .bundle     -       usage    no MATLAB suffix names its architecture
right          arm64   .mexmaca64  x86_64  usage    named for arm64, not x86_64
CASES
[ $failed -eq 0 ] && echo "check_macho_test: all $n cases as expected"
exit $failed
