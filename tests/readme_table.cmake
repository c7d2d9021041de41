# Checks that each row of the README's table of plug-ins names a plug-in of the
# build with its folder, so that the table cannot name one that was renamed, moved
# or removed. A plug-in the table does not describe yet is no failure: a new
# plug-in is its folder and its line in CMakeLists.txt, nothing more.
#   cmake -DREADME=<README.md> "-DPLUGINS=<name>:<folder>;..." -P readme_table.cmake
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST) in script mode
file(STRINGS ${README} lines REGEX "^\\| `[A-Za-z_0-9]+` \\|.*\\| `[^`]+/` \\|$")
if(NOT lines)
  message(FATAL_ERROR "${README} has no table of plug-ins ('| `name` | ... | `folder/` |' rows)")
endif()
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\\| `([A-Za-z_0-9]+)` \\|.*\\| `([^`]+)/` \\|$" "\\1:\\2" row "${line}")
  if(NOT row IN_LIST PLUGINS)
    string(REPLACE ";" "\n  " built_text "${PLUGINS}")
    message(FATAL_ERROR "The plug-in table of ${README} lists ${row} (name:folder), which the "
      "build does not have; it has\n  ${built_text}\nas MEX_PLUGIN_FOLDERS (CMakeLists.txt) gives them.")
  endif()
endforeach()
