# Checks that the README's table of plug-ins lists exactly the plug-ins of the build,
# in their order, each with its folder:
#   cmake -DREADME=<README.md> "-DPLUGINS=<name>:<folder>;..." -P readme_table.cmake
file(STRINGS ${README} lines REGEX "^\\| `[A-Za-z_0-9]+` \\|.*\\| `[^`]+/` \\|$")
set(listed)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\\| `([A-Za-z_0-9]+)` \\|.*\\| `([^`]+)/` \\|$" "\\1:\\2" row "${line}")
  list(APPEND listed ${row})
endforeach()
if(NOT listed STREQUAL PLUGINS)
  string(REPLACE ";" "\n  " listed_text "${listed}")
  string(REPLACE ";" "\n  " built_text "${PLUGINS}")
  message(FATAL_ERROR "The plug-in table of ${README} lists\n  ${listed_text}\nbut the build "
    "has (name:folder)\n  ${built_text}\nas MEX_PLUGIN_FOLDERS (CMakeLists.txt) gives them.")
endif()
