#!/usr/bin/env bash
# Fails when a tracked C or C++ file is not as clang-format-14 writes it with the
# committed .clang-format, and names each such file; `clang-format-14 -i FILE` fixes it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lint-tool.sh
lint_tool check-format clang-format-14

mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
unformatted=()
for f in "${files[@]}"; do
  clang-format-14 --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "check-format: not as clang-format-14 writes them:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted."
