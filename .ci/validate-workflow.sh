#!/usr/bin/env bash
# The workflows of .github/workflows against GitHub Actions' schema (keys, types,
# job and step structure; not what the steps do): SchemaStore's schema, committed
# in tools/schemas, with no network; then the pinned validator from the npm
# registry, which also checks the expressions and globs, where that registry can
# be reached with this machine's certificates (a bare chroot may lack the ones its
# network needs).
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's python3-jsonschema (group ci), and its nodejs and npm where no npx is
# installed (a Node.js of another source brings its own).
tools/install-deps.sh ci
command -v npx >/dev/null || tools/install-deps.sh validator
for workflow in .github/workflows/*.yml; do
  /usr/bin/python3 tools/check-workflow-schema.py "$workflow"
  echo "validate-workflow: $workflow follows the schema (tools/schemas/github-workflow.json)"
done
if ! npm view --silent @action-validator/cli@0.6.0 version >/dev/null 2>&1; then
  echo "validate-workflow: the npm registry cannot be reached from here, so the pinned" \
       "validator does not run; the schema check above stands"
  exit 0
fi
for workflow in .github/workflows/*.yml; do
  npx --yes @action-validator/cli@0.6.0 "$workflow"
  echo "validate-workflow: $workflow passes @action-validator/cli 0.6.0"
done
