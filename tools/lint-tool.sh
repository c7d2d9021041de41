# Sourced by tools/check-format.sh and tools/check-tidy.sh.
#   lint_tool CHECK TOOL
# Installs the lint group (tools/install-deps.sh). Where the release packages no
# clang 14 (Debian 13 and later), a newer clang-format or clang-tidy would give
# another verdict: the check says so and ends, skipped; under CI=true, failed.
lint_tool() {
  tools/install-deps.sh lint
  command -v "$2" >/dev/null && return 0
  local release
  release=$(. /etc/os-release 2>/dev/null && echo "$PRETTY_NAME") || release="this system"
  echo "$1: SKIPPED: $release packages no clang 14 ($2); this check runs with it on Debian 12." >&2
  if [ "${CI:-}" = true ]; then
    echo "$1: CI runs every check: run it on Debian 12." >&2
    exit 1
  fi
  exit 0
}
