#!/usr/bin/env bash
# .ci/release.sh REPOSITORY [CONTACT]
# The release job: `make release`, with only the release's packages, its links
# (the package index entry's, each archive's README.txt) those of REPOSITORY, the
# repository the workflow runs in, and its downloads that repository's releases.
# CONTACT is the maintainers' in the index entry (default: REPOSITORY's issues).
set -euo pipefail
cd "$(dirname "$0")/.."
repository=${1:?usage: .ci/release.sh REPOSITORY-URL [CONTACT]}
contact=${2:-$repository/issues}
tools/install-deps.sh release
# The links stay in the build's cache for make's own configure step, which
# uses the same preset.
cmake --preset plain -DMEX_REPOSITORY_URL="$repository" -DMEX_CONTACT="$contact" \
  -DMEX_RELEASE_URL_BASE="$repository/releases/download"
CI=true ./run release
ls -l build/release
