#!/bin/sh
# Writes a new plug-in folder from tools/plugin-template/: a plug-in that
# configures, builds and passes every test layer untouched (y = 2 * x), each
# file's comments saying what to replace. Then add the folder to
# MEX_PLUGIN_FOLDERS in CMakeLists.txt (DEVELOPING.md, Adding a plug-in).
#   tools/new-plugin.sh <folder> <name> [<Octave package category>]
# <folder>  the folder, the plug-in's one name in the build and its tests (label,
#           test names, targets): lower case, digits and '_'
# <name>    the function that users call (<name>.mexa64, <name>.oct, help <name>)
set -eu

usage() {
  echo "usage: $0 <folder> <name> [<Octave package category>]" >&2
  exit 2
}
[ $# -ge 2 ] && [ $# -le 3 ] || usage
folder=$1
name=$2
category=${3:-Miscellaneous}
root=$(cd "$(dirname "$0")/.." && pwd)
template=$root/tools/plugin-template

if ! printf '%s\n' "$folder" | grep -Eqx '[a-z][a-z0-9_]*'; then
  echo "$0: the folder '$folder' must be lower case letters, digits and '_', a letter first" >&2
  exit 2
fi
if ! printf '%s\n' "$name" | grep -Eqx '[A-Za-z][A-Za-z0-9_]{0,62}'; then
  echo "$0: the name '$name' must be a MATLAB function name: letters, digits and '_', a letter first" >&2
  exit 2
fi
if [ -e "$root/$folder" ]; then
  echo "$0: $root/$folder exists already" >&2
  exit 1
fi

# The include guard's stem, and the GoogleTest suites' (CamelCase: no '_' in a suite's name).
guard=$(printf '%s' "$folder" | tr '[:lower:]' '[:upper:]')
suite=$(printf '%s' "$folder" | sed -E 's/(^|_)([a-z])/\U\2/g; s/_//g')

(cd "$template" && find . -type f -name '*.in') | sort | while read -r source; do
  target=$(printf '%s' "${source%.in}" | sed "s/@FOLDER@/$folder/g; s/@NAME@/$name/g")
  mkdir -p "$(dirname "$root/$folder/$target")"
  sed -e "s/@FOLDER@/$folder/g" -e "s/@NAME@/$name/g" -e "s/@GUARD@/$guard/g" \
      -e "s/@TEST@/$suite/g" -e "s/@CATEGORY@/$category/g" \
      "$template/$source" > "$root/$folder/$target"
done

# The names' lengths move the lines: the committed style, where clang-format-14 is.
if command -v clang-format-14 > /dev/null; then
  find "$root/$folder" -name '*.cpp' -o -name '*.hpp' | xargs clang-format-14 -i
else
  echo "$0: clang-format-14 not found: run it on $folder's C++ files before committing" >&2
fi

cat <<NEXT
Wrote $folder/ ($name). Next:
  1. add the line '  $folder' to MEX_PLUGIN_FOLDERS in CMakeLists.txt;
  2. cmake --preset plain && cmake --build build && ctest --test-dir build -L '^$folder\$'
     (all pass before you change anything);
  3. replace what each file's REPLACE comment names, then
     cmake --build build --target ${folder}_kernel_outputs_update
     for the kernel's new x86-64 hashes (DEVELOPING.md, Adding a plug-in).
NEXT
