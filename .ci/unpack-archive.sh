#!/usr/bin/env bash
# .ci/unpack-archive.sh RELEASE PLATFORM DEST
# Unpacks the MATLAB archive of PLATFORM (glnxa64, win64, maci64, maca64) from the
# release folder RELEASE into DEST, as a user does, and names the plug-ins it holds:
# DEST/mexplugins is then the folder to add to MATLAB's path. Any system with Python.
set -euo pipefail
release=$1 platform=$2 dest=$3
archives=("$release"/mexplugins-*-matlab-"$platform".zip)
if [ ${#archives[@]} -ne 1 ] || [ ! -f "${archives[0]}" ]; then
  echo "unpack-archive: not one $platform archive in $release: ${archives[*]}" >&2
  exit 1
fi
# The first Python that runs (on Windows, python3 may be a stub that does not).
for python in python3 python; do
  "$python" -c '' 2>/dev/null && break
done
rm -rf "$dest"
mkdir -p "$dest"
"$python" -m zipfile -e "${archives[0]}" "$dest"
shopt -s nullglob
plugins=("$dest"/mexplugins/*.mex*)
if [ ${#plugins[@]} -eq 0 ]; then
  echo "unpack-archive: no plug-ins in ${archives[0]}" >&2
  exit 1
fi
echo "unpack-archive: $(basename "${archives[0]}") in $dest/mexplugins:" "${plugins[@]##*/}"
