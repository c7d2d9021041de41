# The test helpers.
#   add_unit_test(<name> SOURCES ... [LIBS ...] [LABEL <label>])
#                                                        GoogleTest, label "unit" unless given;
#                                                        label "huge" only with MEX_BUILD_HUGE_TESTS
#   mex_gtest_available(<var> <name> <label>)            whether GoogleTest programs can be built;
#                                                        if not, <name> is reported as skipped
#   add_host_test(<name> PLUGIN <plugin> SOURCES ...)    the shipped plug-in in the test host,
#                                                        label "host" (and "windows" under Wine)
#   add_octave_test(<name> SCRIPT <file.m> [LABELS ...] [EACH_PLUGIN [ALONE]]
#                   [ENVIRONMENT ...])
#                                                        octave-cli on build/octave (.oct) and, as
#                                                        <name>_mex, on build/octave-mex;
#                                                        label "octave" and any LABELS; EACH_PLUGIN:
#                                                        one test a plug-in, <folder>_<name>, that
#                                                        names that plug-in alone to the script;
#                                                        ALONE: in a folder of its files alone
#   add_octave_valgrind_test(<name> SCRIPT <file.m> VALGRIND <valgrind> [LABELS ...] [EACH_PLUGIN])
#                                                        the same on build/octave under valgrind
#   mex_add_skipped_test(<name> <label> <reason>)        a layer whose tool is missing, reported
#                                                        as skipped rather than passed
#   mex_add_gtest_program(<name> <labels> <command>...)  a GoogleTest program run whole
#   mex_plugin_folder_here(<var>)                        the plug-in folder that the current
#                                                        CMakeLists.txt is in ("" if none)
# Every test that concerns one plug-in has its folder's name (MEX_PLUGIN_FOLDERS) as a
# label, so that `ctest -L <folder>` runs them all: the helpers add it to the tests
# declared in the folder, and to the shared layers' tests of one plug-in each, which
# are named <folder>_<test>.
# A Linux cross build (the presets cross-<arch> of CMakePresets.json, which
# tools/cross-check.sh builds) registers its unit and host tests as the native
# build does; CTest runs them through CMAKE_CROSSCOMPILING_EMULATOR (qemu-user).
#   add_mex_benchmark(<name> SOURCES ... [LIBS ...])     a Google Benchmark program (not a test)
#   add_bench_program(<name> <source> <libs>...)        a program of the benchmark suite
#                                                        (MEX_BENCH_SUITE), in <build>/bench
# Each of them links mex_build_options (cmake/MexBuildOptions.cmake).

include(GoogleTest)

function(mex_plugin_folder_here var)
  file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" top "${path}")
  set(folder "")
  if(top IN_LIST MEX_PLUGIN_FOLDERS)
    set(folder ${top})
  endif()
  set(${var} ${folder} PARENT_SCOPE)
endfunction()

# The labels given, with the plug-in folder that the current CMakeLists.txt is in.
function(_mex_labels_here var)
  mex_plugin_folder_here(folder)
  set(${var} ${ARGN} ${folder} PARENT_SCOPE)
endfunction()

# A test that says why its layer cannot run here and exits 77, which CTest
# reports as skipped. Where every layer must run (MEX_REQUIRE_ALL_LAYERS), a
# skipped layer is a configure error: mex_missing has stopped already, and this
# stops any caller that did not ask it.
function(mex_add_skipped_test name label reason)
  if(MEX_REQUIRE_ALL_LAYERS)
    message(FATAL_ERROR "${name}: ${reason}, and every test layer must run (MEX_REQUIRE_ALL_LAYERS)")
  endif()
  _mex_labels_here(labels ${label})
  add_test(NAME ${name} COMMAND sh -c "echo '${reason}: skipped'; exit 77")
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" SKIP_RETURN_CODE 77)
endfunction()

# Registers each case of a GoogleTest program as a CTest test of its own
# (<program>.<Suite>.<Case>), listed when CTest runs, so that a case that skips
# is reported as a skipped test rather than hidden in a passing program.
# The huge cases take turns: each compares what it needs with the memory available
# (tests/support/memory_room.hpp), which another one running beside it would hold.
function(_mex_gtest_cases target label)
  set(properties LABELS ${label} TIMEOUT 600)
  if(label STREQUAL "huge")
    list(APPEND properties RESOURCE_LOCK huge_memory)
  endif()
  gtest_discover_tests(${target} TEST_PREFIX ${target}. DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  # The plug-in's folder as a second label. The discovery script would read a list
  # given as a property as more properties, so the labels are set after it has run,
  # on the cases that it lists in <target>_TESTS.
  mex_plugin_folder_here(folder)
  if(folder)
    set(labels ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(CONFIGURE OUTPUT ${labels} CONTENT
      "set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${label};${folder}\")\n" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
  endif()
endfunction()

# A GoogleTest program run whole (under Wine or valgrind): skipped when it passed
# with a skipped case.
function(mex_add_gtest_program name labels)
  _mex_labels_here(labels ${labels})
  add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/gtest_program.sh ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 600 SKIP_RETURN_CODE 77)
endfunction()

# Whether GoogleTest programs can be built; if not, name is reported as a skipped
# test of label.
function(mex_gtest_available var name label)
  set(${var} ${MEX_HAVE_GTEST} PARENT_SCOPE)
  if(NOT MEX_HAVE_GTEST)
    mex_add_skipped_test(${name} ${label} "GoogleTest not found")
  endif()
endfunction()

function(add_unit_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(T_LABEL STREQUAL "huge" AND NOT MEX_BUILD_HUGE_TESTS)
    return()
  endif()
  mex_gtest_available(gtest ${name} ${T_LABEL})
  if(NOT gtest)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main mex_build_options)
  if(WIN32)
    # The kernels' tests run in the native build; the Windows build tests the plug-ins.
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  _mex_gtest_cases(${name} ${T_LABEL})
endfunction()

# A GoogleTest program that drives shipped plug-ins through the test host; the
# robustness layer runs each one again under valgrind (MEX_HOST_TEST_PROGRAMS).
function(mex_add_host_program name)
  if(WIN32)
    # Run by the native build, under Wine (cmake/WindowsBuild.cmake).
    add_test(NAME ${name} COMMAND ${name})
    return()
  endif()
  _mex_gtest_cases(${name} host)
  if(NOT CMAKE_CROSSCOMPILING)
    # valgrind runs on the build machine's processor alone.
    set_property(GLOBAL APPEND PROPERTY MEX_HOST_TEST_PROGRAMS ${name})
  endif()
endfunction()

function(add_host_test name)
  cmake_parse_arguments(T "" "PLUGIN" "SOURCES;LIBS" ${ARGN})
  mex_gtest_available(gtest ${name} host)
  if(NOT gtest)
    return()
  endif()
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/host/plugin_under_test.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} testhost GTest::gtest GTest::gtest_main
                        mex_build_options)
  target_compile_definitions(${name} PRIVATE
    MEX_PLUGIN_PATH="$<TARGET_FILE:${T_PLUGIN}_matlab>")
  add_dependencies(${name} ${T_PLUGIN}_matlab)
  # Its plug-in's folder, for the label of the layers that run it again (valgrind).
  mex_plugin_folder_here(folder)
  set_target_properties(${name} PROPERTIES MEX_PLUGIN_FOLDER "${folder}")
  # For the release's tests, which run it on the plug-in unpacked from an archive.
  set_property(GLOBAL APPEND PROPERTY MEX_PLUGIN_HOST_TESTS "${T_PLUGIN}=${name}")
  mex_add_host_program(${name})
  if(COMMAND _mex_windows_host_test)
    _mex_windows_host_test(${name})
  endif()
endfunction()

# The environment that names the plug-ins to an Octave test (tests/octave/plugin_names.m,
# plugin_folder.m): those of the build, or with a folder given, that folder's alone.
function(_mex_plugins_environment var)
  if(ARGC EQUAL 1)
    set(${var} "${MEX_PLUGINS_ENVIRONMENT}" PARENT_SCOPE)
    return()
  endif()
  foreach(property NAMES FOLDERS CATEGORIES)
    get_target_property(${property} mex_plugins MEX_${property})
  endforeach()
  list(FIND FOLDERS ${ARGV1} index)
  list(GET NAMES ${index} name)
  list(GET CATEGORIES ${index} category)
  set(${var} "MEX_PLUGINS=${name}" "MEX_PLUGIN_CATEGORIES=${category}"
      "MEX_PLUGIN_FOLDERS=${PROJECT_SOURCE_DIR}/${ARGV1}" PARENT_SCOPE)
endfunction()

# An Octave test on the flavour (oct or mex) built in dir, of the plug-ins that
# plugins names (a folder, or "" for every plug-in), run by the command given.
function(_mex_octave_test test dir flavour labels plugins)
  if(plugins)
    _mex_plugins_environment(environment ${plugins})
    list(APPEND labels ${plugins})
  else()
    _mex_plugins_environment(environment)
    _mex_labels_here(labels ${labels})
  endif()
  add_test(NAME ${test} COMMAND ${ARGN})
  set_tests_properties(${test} PROPERTIES LABELS "${labels}" TIMEOUT 600 SKIP_RETURN_CODE 77
    ENVIRONMENT "MEX_OCTAVE_DIR=${dir};MEX_OCTAVE_EXT=.${flavour};${environment};MEX_OCTAVE_TEST_LIB=${PROJECT_SOURCE_DIR}/tests/octave")
endfunction()

# A folder that holds one plug-in's files of a flavour alone, as links to those in
# dir (the plug-in and its help file), for a script that takes each plug-in of its
# folder; dir itself for a test of every plug-in. A link is not what a process maps
# (tests/octave/plugins_mapped.m): a test that looks there runs in dir.
function(_mex_octave_folder_alone var folder dir flavour)
  if(NOT folder)
    set(${var} ${dir} PARENT_SCOPE)
    return()
  endif()
  get_target_property(names mex_plugins MEX_NAMES)
  get_target_property(folders mex_plugins MEX_FOLDERS)
  list(FIND folders ${folder} index)
  list(GET names ${index} name)
  set(alone ${CMAKE_BINARY_DIR}/octave-alone/${folder}/${flavour})
  file(MAKE_DIRECTORY ${alone})
  foreach(file ${name}.${flavour} ${name}.m)
    file(CREATE_LINK ${dir}/${file} ${alone}/${file} SYMBOLIC)
  endforeach()
  set(${var} ${alone} PARENT_SCOPE)
endfunction()

# The test names and the plug-in folders of a test of every plug-in (EACH_PLUGIN):
# <folder>_<name> for each folder; else name alone, of no folder.
function(_mex_each_plugin names_var folders_var name each)
  if(each)
    get_target_property(folders mex_plugins MEX_FOLDERS)
    list(TRANSFORM folders APPEND _${name} OUTPUT_VARIABLE names)
  else()
    set(names ${name})
    set(folders "")
  endif()
  set(${names_var} ${names} PARENT_SCOPE)
  set(${folders_var} ${folders} PARENT_SCOPE)
endfunction()

# An Octave test script on the .oct flavour under valgrind memcheck (label valgrind),
# failing on any error that memcheck reports.
function(add_octave_valgrind_test name)
  cmake_parse_arguments(T "EACH_PLUGIN" "SCRIPT;VALGRIND" "LABELS" ${ARGN})
  get_filename_component(script ${T_SCRIPT} ABSOLUTE)
  _mex_each_plugin(tests folders ${name} ${T_EACH_PLUGIN})
  foreach(test folder IN ZIP_LISTS tests folders)
    _mex_octave_test(${test} ${CMAKE_BINARY_DIR}/octave oct "valgrind;${T_LABELS}" "${folder}"
      ${T_VALGRIND} --tool=memcheck --error-exitcode=99 --leak-check=no
      ${MEX_OCTAVE_CLI} --norc --no-history --no-window-system ${script})
  endforeach()
endfunction()

# MEX_OCTAVE_DIR names the folder of the flavour under test, MEX_OCTAVE_EXT its
# extension (.oct or .mex), MEX_PLUGINS the plug-ins of the build (comma-separated;
# tests/octave/plugin_names.m reads it), or with EACH_PLUGIN the one plug-in of each
# test. A script that exits 77 is reported as skipped.
function(add_octave_test name)
  cmake_parse_arguments(T "EACH_PLUGIN;ALONE" "SCRIPT" "LABELS;ENVIRONMENT" ${ARGN})
  get_filename_component(script ${T_SCRIPT} ABSOLUTE)
  set(labels octave ${T_LABELS})
  if(NOT MEX_HAVE_OCTAVE)
    if(MEX_BUILD_OCTAVE)
      mex_add_skipped_test(${name} octave "GNU Octave not found")
    endif()
    return()
  endif()
  _mex_each_plugin(tests folders ${name} ${T_EACH_PLUGIN})
  foreach(test folder IN ZIP_LISTS tests folders)
    set(mex_test ${test}_mex)
    set(alone "")
    if(T_ALONE)
      set(alone ${folder})
    endif()
    _mex_octave_folder_alone(oct_dir "${alone}" ${CMAKE_BINARY_DIR}/octave oct)
    _mex_octave_folder_alone(mex_dir "${alone}" ${MEX_OCTAVE_MEX_DIR} mex)
    _mex_octave_test(${test} ${oct_dir} oct "${labels}" "${folder}"
      ${MEX_OCTAVE_CLI} --norc --no-history --no-window-system ${script})
    _mex_octave_test(${mex_test} ${mex_dir} mex "${labels}" "${folder}"
      ${MEX_OCTAVE_CLI} --norc --no-history --no-window-system ${script})
    if(T_ENVIRONMENT)
      set_property(TEST ${test} ${mex_test} APPEND PROPERTY ENVIRONMENT ${T_ENVIRONMENT})
    endif()
  endforeach()
endfunction()

function(add_mex_benchmark name)
  if(NOT MEX_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark mex_build_options)
endfunction()

if(MEX_BENCH_SUITE)
  # ITK's and LAPACK's package checks need a C compiler.
  enable_language(C)
endif()

# The suite's programs go where bench/bench_common.m runs them, and into bench_suite.
function(add_bench_program name source)
  if(NOT MEX_BENCH_SUITE)
    return()
  endif()
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} bench_driver mex_build_options)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY MEX_BENCH_PROGRAMS ${name})
endfunction()
