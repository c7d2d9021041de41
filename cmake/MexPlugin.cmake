# Declaring a plug-in.
#
#   add_mex_kernel(<name> <sources>...)
#     a plug-in's kernel: a static library of shipped code, its folder on the
#     include path of whatever links it, the kernels' layer (base/) with it and
#     nothing of the host face, so that a kernel that includes mex.h does not build
#   add_mex_plugin(<name> KERNEL <kernel> SOURCES <entry.cpp>... [LIBS <libs>...]
#                  HELP <name>.m CATEGORY <Octave package category>)
#     builds <name>, its entry point linked with its kernel (a target of add_mex_kernel
#     declared before it, which the shared tests of the folder link too: tests/processors)
#     and any other libraries, for every host available (cmake/MexHosts.cmake):
#       build/matlab/<name>.mexa64  linked against libmx/libmex (a MATLAB installation's
#                                   with -DMatlab_ROOT_DIR, else the stand-ins of tests/host)
#       build/octave/<name>.oct     a native Octave function (DEFUN_DLD, generated from the
#                                   help file), through gateway/octave_oct
#       build/octave-mex/<name>.mex linked against GNU Octave's MEX interface through
#                                   gateway/octave_mex
#       build/windows/<name>.mexw64 cross-built with MinGW-w64 (cmake/WindowsBuild.cmake)
#     with the help file copied beside each; install rules and the Octave package
#     come from cmake/MexPackaging.cmake. Built on Windows, the MATLAB flavour is the
#     .mexw64; built on macOS, it is a .mexmaca64 (arm64) or .mexmaci64 (x86_64) bundle.
#   mex_check_plugin_folder(<folder>)
#     after the folder's add_subdirectory: stops the configure step, naming the folder,
#     the piece and the fix, unless the folder declared one plug-in with a kernel of
#     add_mex_kernel, holds every piece that the shared test layers take from it, and
#     its help file has the summary line, an Errors section that tests/octave/help_errors.m
#     can read and at least three self-tests (see the function).
# The kernels and plug-ins link mex_build_options and mex_shipped_options
# (cmake/MexBuildOptions.cmake).
#
# The plug-ins of the build: the target mex_plugins builds every flavour of each,
# matlab_plugins their MATLAB flavour, octave_plugins their .oct files, and
# octave_functions the .oct files' generated DEFUN_DLD sources (what the Octave
# package ships); mex_plugins' MEX_NAMES and MEX_FOLDERS list
# their names and folders, MEX_KERNELS their kernels' targets, in the order of
# MEX_PLUGIN_FOLDERS (CMakeLists.txt),
# for whatever needs the list (the tests, the fuzz targets, the Octave package).
add_custom_target(mex_plugins)
add_custom_target(matlab_plugins)
add_custom_target(octave_plugins)
add_custom_target(octave_functions)
# The names, package categories and source folders for a test's environment,
# comma-separated (tests/octave/plugin_names.m, tests/octave/plugin_folder.m).
set(MEX_PLUGINS_ENVIRONMENT "MEX_PLUGINS=$<JOIN:$<TARGET_PROPERTY:mex_plugins,MEX_NAMES>,$<COMMA>>"
    "MEX_PLUGIN_CATEGORIES=$<JOIN:$<TARGET_PROPERTY:mex_plugins,MEX_CATEGORIES>,$<COMMA>>"
    "MEX_PLUGIN_FOLDERS=${PROJECT_SOURCE_DIR}/$<JOIN:$<TARGET_PROPERTY:mex_plugins,MEX_FOLDERS>,$<COMMA>${PROJECT_SOURCE_DIR}/>")

# arm64 macOS loads no unsigned code. Apple's ld signs what it links for arm64
# (ad hoc) unless told not to; other linkers may not, so a plug-in that carries no
# valid signature gets an ad-hoc one. x86_64 code needs none (Intel macOS, Rosetta)
# and is left as linked.
function(_mex_macos_signature target)
  if(MEX_MACOS_ARCH STREQUAL "arm64")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND sh -c [["$1" -v "$2" 2>/dev/null || "$1" -s - --force "$2"]]
              sh ${MEX_CODESIGN} $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()

# The link option of a GNU ld version script, which leaves the symbols that it
# names global and every other one local; the Octave package's Makefile takes it
# from here too (cmake/MexPackaging.cmake).
function(mex_version_script out script)
  set(${out} -Wl,--version-script=${script} PARENT_SCOPE)
endfunction()

# Export control: a plug-in file exports its flavour's one function alone, as the
# flavour's export files <stem>.* name it (MEX_MEXFUNCTION_EXPORTS,
# MEX_OCTFUNCTION_EXPORTS), each where the flavour has one: <stem>.map on ELF
# systems, <stem>.def on Windows, <stem>.exports on macOS. What no file names is
# hidden by the visibility the build compiles with.
function(_mex_export_alone target stem)
  set(stem ${PROJECT_SOURCE_DIR}/${stem})
  if(WIN32)
    if(EXISTS ${stem}.def)
      target_sources(${target} PRIVATE ${stem}.def)
    endif()
  elseif(APPLE)
    if(EXISTS ${stem}.exports)
      target_link_options(${target} PRIVATE -Wl,-exported_symbols_list,${stem}.exports)
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stem}.exports)
    endif()
    _mex_macos_signature(${target})
  else()
    mex_version_script(option ${stem}.map)
    target_link_options(${target} PRIVATE ${option})
    if(NOT (MEX_SANITIZED AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
      # clang links the sanitizer runtimes into executables alone: a sanitized
      # plug-in finds them in the process that loads it.
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stem}.map)
  endif()
endfunction()

# The native Octave flavour: a mexFunction's sources (an entry point and kernels
# as for any host) with the DEFUN_DLD generated from the help file, into
# <dir>/<name>.oct beside a copy of the help file; G<name> alone is exported
# (gateway/octave_oct/octFunction.map; elsewhere than ELF, by visibility alone).
function(mex_add_octave_function name help outdir)
  set(defun ${CMAKE_CURRENT_BINARY_DIR}/${name}_oct.cc)
  if(NOT TARGET ${name}_defun)  # a plug-in's is there already (add_mex_plugin)
    _mex_octave_defun(${name} ${help})
  endif()
  add_library(${name}_oct MODULE ${defun} ${ARGN})
  add_dependencies(${name}_oct ${name}_defun)
  target_link_libraries(${name}_oct PRIVATE gateway_octave_oct mex_shipped_options)
  target_link_directories(${name}_oct PRIVATE ${MEX_OCTAVE_LIB_DIR})
  target_link_libraries(${name}_oct PRIVATE octinterp octave)
  set_target_properties(${name}_oct PROPERTIES
    PREFIX "" SUFFIX .oct OUTPUT_NAME ${name} LIBRARY_OUTPUT_DIRECTORY ${outdir}
    SKIP_BUILD_RPATH ON LINK_DEPENDS ${help})  # relinked, so the copy below stays current
  _mex_export_alone(${name}_oct ${MEX_OCTFUNCTION_EXPORTS})
  add_custom_command(TARGET ${name}_oct POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${help} $<TARGET_FILE_DIR:${name}_oct>/
    VERBATIM)
endfunction()

# The DEFUN_DLD of the .oct flavour, generated from the help file into
# <name>_oct.cc, with or without Octave here: the Octave package ships it. The .oct
# waits for target <name>_defun, so that the two never generate it at once.
function(_mex_octave_defun name help)
  set(defun ${CMAKE_CURRENT_BINARY_DIR}/${name}_oct.cc)
  add_custom_command(OUTPUT ${defun}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DHELP=${help} -DOUTPUT=${defun}
            -P ${PROJECT_SOURCE_DIR}/cmake/MexOctaveFunction.cmake
    DEPENDS ${help} ${PROJECT_SOURCE_DIR}/cmake/MexOctaveFunction.cmake VERBATIM)
  add_custom_target(${name}_defun DEPENDS ${defun})
  add_dependencies(octave_functions ${name}_defun)
endfunction()

function(_mex_flavour target name suffix outdir help)
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ${suffix} OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${outdir}
    # No run path into the build tree: the built file is the one that ships, and
    # hosts load libmx/libmex themselves before any plug-in.
    SKIP_BUILD_RPATH ON)
  target_link_libraries(${target} PRIVATE gateway mex_shipped_options)
  # mexFunction alone, under its plain name; on Windows by name and as ordinal 1.
  _mex_export_alone(${target} ${MEX_MEXFUNCTION_EXPORTS})
  if(NOT APPLE AND NOT WIN32)
    # libmx and libmex needed even where nothing of one is called.
    target_link_options(${target} PRIVATE -Wl,--no-as-needed)
  endif()
  # Relinked when the help file changes, so that its copy below stays current.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${help})
  # Beside the plug-in itself: a multi-config generator (Xcode) puts it in <outdir>/<Config>.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${help} $<TARGET_FILE_DIR:${target}>/
    VERBATIM)
endfunction()

# The MATLAB flavour's exports, libraries and run path, label "host": an ELF file's
# (<folder>_elf, tests/linux/check_elf.sh), a macOS bundle's (<folder>_macho,
# tests/macos/check_macho.sh, also its architecture, minimum macOS and signature); the
# Windows files have tests/windows/check_pe.sh.
function(_mex_native_plugin_test name folder)
  if(APPLE)
    set(test ${folder}_macho)
    set(script tests/macos/check_macho.sh)
    set(tools ${MEX_OTOOL} ${CMAKE_NM})
  else()
    set(test ${folder}_elf)
    set(script tests/linux/check_elf.sh)
    set(tools ${CMAKE_NM} ${CMAKE_READELF})
  endif()
  add_test(NAME ${test}
    COMMAND sh ${PROJECT_SOURCE_DIR}/${script} ${tools} $<TARGET_FILE:${name}_matlab>)
  set_tests_properties(${test} PROPERTIES LABELS "host;${folder}" TIMEOUT 60)
endfunction()

function(add_mex_kernel name)
  add_library(${name} STATIC ${ARGN})
  set_target_properties(${name} PROPERTIES MEX_KERNEL ON)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC base PRIVATE mex_shipped_options)
endfunction()

function(add_mex_plugin name)
  cmake_parse_arguments(P "" "KERNEL;HELP;CATEGORY" "SOURCES;LIBS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT P_KERNEL)
    message(FATAL_ERROR "Plug-in folder '${folder}' (${name}): add_mex_plugin names no kernel: "
      "declare it with add_mex_kernel(<kernel> <sources>...) and pass KERNEL <kernel> to "
      "add_mex_plugin (${folder}/CMakeLists.txt).")
  endif()
  _mex_check_kernel(${folder} ${name} ${P_KERNEL})
  get_filename_component(help ${P_HELP} ABSOLUTE)
  list(PREPEND P_LIBS ${P_KERNEL})
  set_property(TARGET mex_plugins APPEND PROPERTY MEX_NAMES ${name})
  set_property(TARGET mex_plugins APPEND PROPERTY MEX_FOLDERS ${folder})
  set_property(TARGET mex_plugins APPEND PROPERTY MEX_KERNELS ${P_KERNEL})
  set_property(TARGET mex_plugins APPEND PROPERTY MEX_CATEGORIES "${P_CATEGORY}")
  add_dependencies(mex_plugins ${name}_matlab)
  add_dependencies(matlab_plugins ${name}_matlab)

  add_library(${name}_matlab MODULE ${P_SOURCES})
  target_link_libraries(${name}_matlab PRIVATE ${P_LIBS} gateway_matlab ${MEX_MATLAB_LIBS})
  _mex_flavour(${name}_matlab ${name} ${MEX_MATLAB_SUFFIX} ${MEX_MATLAB_OUTPUT_DIR} ${help})

  _mex_octave_defun(${name} ${help})
  if(MEX_HAVE_OCTAVE)
    add_library(${name}_octave MODULE ${P_SOURCES})
    target_link_libraries(${name}_octave PRIVATE ${P_LIBS} gateway_octave_mex)
    target_link_directories(${name}_octave PRIVATE ${MEX_OCTAVE_LIB_DIR})
    target_link_libraries(${name}_octave PRIVATE octinterp octave)
    _mex_flavour(${name}_octave ${name} .mex ${MEX_OCTAVE_MEX_DIR} ${help})
    mex_add_octave_function(${name} ${help} ${CMAKE_BINARY_DIR}/octave ${P_SOURCES})
    target_link_libraries(${name}_oct PRIVATE ${P_LIBS})
    add_dependencies(mex_plugins ${name}_octave ${name}_oct)
    add_dependencies(octave_plugins ${name}_oct)
  endif()

  if(NOT WIN32)
    _mex_native_plugin_test(${name} ${folder})
  endif()
  if(COMMAND _mex_windows_plugin_test)
    _mex_windows_plugin_test(${name} ${folder})
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    mex_register_plugin(${name} SOURCES ${P_SOURCES} LIBS ${P_LIBS} HELP ${help})
  endif()
endfunction()


# The summary of a plug-in's help file: its first line, "% <name> - <summary>" (the
# plug-in's line in Contents.m); empty when the line is not of that form.
function(mex_help_summary name help out)
  set(summary "")
  if(EXISTS ${help})
    file(STRINGS ${help} first LIMIT_COUNT 1)
    if(first MATCHES "^[%#]+ ${name} - (.+)$")
      set(summary "${CMAKE_MATCH_1}")
    endif()
  endif()
  set(${out} "${summary}" PARENT_SCOPE)
endfunction()

function(_mex_folder_lacks folder name piece)
  message(FATAL_ERROR "Plug-in folder '${folder}' (${name}) lacks ${piece}. Every plug-in "
    "folder holds its help file, its messages header, its refused calls, its out-of-memory "
    "scenarios, its bad-input model, its fuzz target and seeds, its MATLAB suite, its "
    "outputs for the lifetime test, its long calls for the stray-interrupt-flag test and "
    "its kernel's outputs and unaddressable sizes for the processors checks (DEVELOPING.md, "
    "Layout).")
endfunction()

# The rows of a table of refused calls, each of which must name the plug-in.
function(_mex_check_refusal_rows folder name)
  set(table ${PROJECT_SOURCE_DIR}/${folder}/tests/refusals.txt)
  set(piece "refusal rows (${folder}/tests/refusals.txt, rows '${name} | ...')")
  if(NOT EXISTS ${table})
    _mex_folder_lacks(${folder} ${name} "${piece}")
  endif()
  file(STRINGS ${table} rows REGEX "^[ \t]*[^# \t]")
  if(NOT rows)
    _mex_folder_lacks(${folder} ${name} "${piece}")
  endif()
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^[ \t]*${name}[ \t]*\\|")
      message(FATAL_ERROR "Plug-in folder '${folder}' (${name}): a row of "
        "${folder}/tests/refusals.txt names another plug-in: ${row}")
    endif()
  endforeach()
endfunction()

# The kernel that the folder's add_mex_plugin names: a target of add_mex_kernel,
# declared before it.
function(_mex_check_kernel folder name kernel)
  if(NOT TARGET ${kernel})
    message(FATAL_ERROR "Plug-in folder '${folder}' (${name}): its add_mex_plugin names "
      "KERNEL ${kernel}, which no target is: declare it in ${folder}/CMakeLists.txt with "
      "add_mex_kernel(${kernel} <sources>...) before add_mex_plugin, or name the kernel "
      "it declares.")
  endif()
  get_target_property(is_kernel ${kernel} MEX_KERNEL)
  if(NOT is_kernel)
    message(FATAL_ERROR "Plug-in folder '${folder}' (${name}): KERNEL ${kernel} is not "
      "declared by add_mex_kernel, which keeps the host face out of a kernel: declare it "
      "with add_mex_kernel(${kernel} <sources>...) in ${folder}/CMakeLists.txt.")
  endif()
endfunction()

# What the Octave tests read in the help file: its self-tests (the %! blocks that
# `test <name>` runs, at least three: tests/octave/self_test.m), and its Errors
# section as tests/octave/help_errors.m reads it: a line "% Errors...", then
# entries, lines indented by three or more spaces after the "%"; an entry that
# starts with "<name>:<identifier>" begins that identifier's messages, each in
# double quotes.
function(_mex_check_help folder name help)
  set(where "Plug-in folder '${folder}' (${name}): ${folder}/${name}.m")
  file(STRINGS ${help} blocks REGEX "^%!(test|xtest|assert|fail|error|warning)")
  list(LENGTH blocks count)
  if(count LESS 3)
    message(FATAL_ERROR "${where} has ${count} self-tests; it needs at least three: "
      "blocks that start with '%!test', '%!assert' or '%!error id=${name}:<identifier>' at "
      "the end of the file (tests/octave/self_test.m runs them).")
  endif()
  # Its lines as a list: each ';', '[' and ']' first made a ',', which a list reads
  # as it is and which none of the checks looks for.
  file(READ ${help} text)
  string(REGEX REPLACE "[][;]" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  string(CONCAT format "a line '% Errors', then one entry '%   ${name}:<identifier>  "
    "\"<message>\"' for each error (three or more spaces after the '%'; a message's "
    "further lines indented so too)")
  set(section OFF)
  set(identifier "")
  set(messages 0)
  foreach(line IN LISTS lines)
    if(NOT section)
      if(line MATCHES "^% Errors")
        set(section ON)
      endif()
      continue()
    endif()
    if(NOT line MATCHES "^%   ")
      if(identifier)
        break()
      endif()
      continue()  # the heading's own lines
    endif()
    if(line MATCHES "^%[ \t]+${name}:([A-Za-z0-9_]+)")
      set(identifier ${CMAKE_MATCH_1})
    endif()
    if(line MATCHES "\"[^\"]*\"")
      if(NOT identifier)
        message(FATAL_ERROR "${where}: a message of its Errors section comes before any "
          "identifier: ${line}\nThe section is ${format}.")
      endif()
      math(EXPR messages "${messages} + 1")
    endif()
  endforeach()
  if(NOT section)
    message(FATAL_ERROR "${where} has no Errors section: ${format}.")
  endif()
  if(messages EQUAL 0)
    message(FATAL_ERROR "${where}: its Errors section lists no error with its message; "
      "the section is ${format}.")
  endif()
endfunction()

function(mex_check_plugin_folder folder)
  get_target_property(folders mex_plugins MEX_FOLDERS)
  get_target_property(names mex_plugins MEX_NAMES)
  list(FIND folders ${folder} index)
  if(index EQUAL -1)
    _mex_folder_lacks(${folder} "no plug-in" "a plug-in: its CMakeLists.txt calls no add_mex_plugin")
  endif()
  list(GET names ${index} name)
  set(tests ${PROJECT_SOURCE_DIR}/${folder}/tests)
  set(help ${PROJECT_SOURCE_DIR}/${folder}/${name}.m)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${help})
  mex_help_summary(${name} ${help} summary)
  if(NOT summary)
    _mex_folder_lacks(${folder} ${name}
      "a help file whose first line is '% ${name} - <summary>' (${folder}/${name}.m)")
  endif()
  _mex_check_help(${folder} ${name} ${help})
  _mex_check_refusal_rows(${folder} ${name})
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/${name}_messages.hpp)
    _mex_folder_lacks(${folder} ${name} "a messages header, its refusals as gateway::Failure \
constants that the entry point raises (${folder}/${name}_messages.hpp)")
  endif()
  set(files out_of_memory.cpp ${name}_bad_input.m fuzz.cpp fuzz_seeds.cpp ${name}_suite.m
            ${name}_outputs.m ${name}_long_calls.m kernel_outputs.cpp kernel_outputs.txt
            unaddressable_sizes.cpp)
  set(pieces "an out-of-memory scenario" "a bad-input model" "a fuzz target" "fuzz seeds"
             "a MATLAB suite" "outputs for the lifetime test"
             "long calls for the stray-interrupt-flag test" "its kernel's outputs on fixed inputs"
             "the x86-64 hash of those outputs" "its kernel's calls with unaddressable sizes")
  foreach(file piece IN ZIP_LISTS files pieces)
    if(NOT EXISTS ${tests}/${file})
      _mex_folder_lacks(${folder} ${name} "${piece} (${folder}/tests/${file})")
    endif()
  endforeach()
endfunction()
