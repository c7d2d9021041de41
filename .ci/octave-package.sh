#!/usr/bin/env bash
# .ci/octave-package.sh TARBALL
# The Octave package as a user installs it, where octave-cli is on the PATH (Linux,
# macOS, or Windows' Git Bash, Octave's own tools then put on PATH): `pkg install`
# of TARBALL into a prefix of the run's own (its .oct files built there by mkoctfile), `pkg test mexplugins`, then each
# plug-in's MATLAB suite on the installed .oct files (tests/matlab/run_suites.m),
# which needs no build tree.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Octave on Windows reads Windows paths, not Git Bash's.
native() { if command -v cygpath >/dev/null; then cygpath -m "$1"; else echo "$1"; fi; }

# pkg install runs sh and make, which Octave for Windows carries in its MSYS2 usr\bin
# beside the MinGW tools of mingw64\bin. Its launcher (octave.vbs) puts both on
# PATH, mingw64\bin first, and sets MSYSTEM; octave-cli started directly has
# neither, so they are set here as it sets them.
octave_windows_path() {
  local bin root
  bin=$(dirname "$(command -v octave-cli)")
  root=$(cd "$bin/../.." && pwd)
  if [ ! -x "$root/usr/bin/make" ] && [ ! -x "$root/usr/bin/make.exe" ]; then
    echo "octave-package: no make in $root/usr/bin, beside Octave's $bin" >&2
    exit 1
  fi
  PATH="$bin:$root/usr/bin:$PATH"
  export MSYSTEM=MINGW64
}
case $(uname -s) in
  MINGW* | MSYS* | CYGWIN*) octave_windows_path ;;
esac
prefix=$(native "$work")
setup="pkg ('prefix', '$prefix/share', '$prefix/arch');
  pkg ('local_list', '$prefix/local_list'); pkg ('global_list', '$prefix/global_list');"
octave() { octave-cli --norc --no-history --no-window-system --eval "$setup $1"; }

# pkg test writes its log into the current folder.
cd "$work"
octave-cli --version | sed -n 1p
octave "pkg ('install', '-local', '$(native "$tarball")');"
octave "pkg ('test', 'mexplugins');" | tee "$work/pkg-test.log"
"$src/tools/pkg-test-verdict.sh" "$work/pkg-test.log"
octave "pkg ('load', 'mexplugins'); addpath ('$(native "$src")/tests/matlab');
  run_suites (plugins_on_path ());"
