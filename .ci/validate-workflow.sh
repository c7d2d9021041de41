#!/usr/bin/env bash
# The workflows of .github/workflows against GitHub Actions' schema (keys, types,
# job and step structure; not what the steps do), with the validator pinned.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's nodejs and npm (group ci) where no npx is installed; a Node.js of another
# source brings its own npx.
command -v npx >/dev/null || tools/install-deps.sh ci
for workflow in .github/workflows/*.yml; do
  npx --yes @action-validator/cli@0.6.0 "$workflow"
  echo "validate-workflow: $workflow follows the schema"
done
