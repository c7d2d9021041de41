#!/usr/bin/env bash
# .ci/install-octave.sh
# GNU Octave on a GitHub-hosted runner, octave-cli then on the PATH of later steps:
# apt on Ubuntu (with its headers, for pkg install), Homebrew on macOS, Chocolatey's
# octave.portable on Windows (whose Octave carries MinGW, for pkg install).
set -euo pipefail
case ${RUNNER_OS:?not on a GitHub runner} in
  Linux)
    sudo apt-get update -q
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      octave octave-dev g++ make ;;
  macOS)
    brew install octave ;;
  Windows)
    choco install octave.portable -y --no-progress
    cli=$(find /c/ProgramData/chocolatey/lib/octave.portable -name octave-cli.exe | head -n 1)
    [ -n "$cli" ] || { echo "install-octave: no octave-cli.exe after choco install" >&2; exit 1; }
    cygpath -w "$(dirname "$cli")" >>"$GITHUB_PATH" ;;
esac
