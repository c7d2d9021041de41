# Declaring a plug-in and its tests.
#
#   add_mex_plugin(<name> SOURCES <entry.cpp>... [LIBS <kernel libs>...] HELP <name>.m)
#     builds <name> for every host available:
#       build/matlab/<name>.mexa64  linked against libmx/libmex (a MATLAB installation's
#                                   with -DMatlab_ROOT_DIR, else the stand-ins of tests/host)
#       build/octave/<name>.mex     linked against GNU Octave through gateway/octave_adapter.cpp
#     with the help file copied beside each.
#   add_unit_test(<name> SOURCES ... [LIBS ...])         GoogleTest, label "unit"
#   add_host_test(<name> PLUGIN <plugin> SOURCES ...)    the shipped .mexa64 in the test host, label "host"
#   add_octave_test(<name> SCRIPT <file.m>)              octave-cli on build/octave, label "octave"
#   add_mex_benchmark(<name> SOURCES ... [LIBS ...])     a Google Benchmark program (not a test)

set(MEX_GATEWAY_DIR ${CMAKE_CURRENT_LIST_DIR}/../gateway)
get_filename_component(MEX_GATEWAY_DIR ${MEX_GATEWAY_DIR} ABSOLUTE)
set(MEX_VERSION_SCRIPT ${MEX_GATEWAY_DIR}/exports/mexFunction.map)

# The MATLAB flavour's host libraries.
if(Matlab_ROOT_DIR)
  find_package(Matlab REQUIRED COMPONENTS MX_LIBRARY)
  set(MEX_MATLAB_LIBS ${Matlab_MX_LIBRARY} ${Matlab_MEX_LIBRARY})
else()
  set(MEX_MATLAB_LIBS mx mex)
endif()

# GNU Octave, when present.
set(MEX_HAVE_OCTAVE OFF)
if(MEX_BUILD_OCTAVE)
  find_program(MEX_MKOCTFILE mkoctfile)
  find_program(MEX_OCTAVE_CLI octave-cli)
  if(MEX_MKOCTFILE AND MEX_OCTAVE_CLI)
    execute_process(COMMAND ${MEX_MKOCTFILE} -p OCTINCLUDEDIR
                    OUTPUT_VARIABLE MEX_OCTAVE_INCLUDE_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${MEX_MKOCTFILE} -p OCTLIBDIR
                    OUTPUT_VARIABLE MEX_OCTAVE_LIB_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(EXISTS ${MEX_OCTAVE_INCLUDE_DIR}/mex.h)
      set(MEX_HAVE_OCTAVE ON)
    endif()
  endif()
  if(NOT MEX_HAVE_OCTAVE AND MEX_REQUIRE_ALL_LAYERS)
    message(FATAL_ERROR "GNU Octave (octave-cli, mkoctfile, liboctave-dev) not found; "
                        "install with: apt-get install -y octave liboctave-dev")
  endif()
endif()
if(MEX_HAVE_OCTAVE)
  add_library(mex_octave_adapter OBJECT ${MEX_GATEWAY_DIR}/octave_adapter.cpp)
  target_include_directories(mex_octave_adapter PRIVATE ${MEX_OCTAVE_INCLUDE_DIR}/.. ${MEX_OCTAVE_INCLUDE_DIR})
endif()

function(_mex_flavour target name suffix outdir help)
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ${suffix} OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${outdir}
    LINK_DEPENDS ${MEX_VERSION_SCRIPT})
  target_include_directories(${target} PRIVATE ${MEX_GATEWAY_DIR})
  target_link_options(${target} PRIVATE
    -Wl,--version-script=${MEX_VERSION_SCRIPT} -Wl,--no-undefined -Wl,--no-as-needed)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${help} ${CMAKE_BINARY_DIR}/${outdir}/
    VERBATIM)
endfunction()

function(add_mex_plugin name)
  cmake_parse_arguments(P "" "HELP" "SOURCES;LIBS" ${ARGN})
  get_filename_component(help ${P_HELP} ABSOLUTE)

  add_library(${name}_matlab MODULE ${P_SOURCES})
  target_link_libraries(${name}_matlab PRIVATE ${P_LIBS} ${MEX_MATLAB_LIBS})
  _mex_flavour(${name}_matlab ${name} .mexa64 matlab ${help})

  if(MEX_HAVE_OCTAVE)
    add_library(${name}_octave MODULE ${P_SOURCES})
    target_link_libraries(${name}_octave PRIVATE ${P_LIBS} mex_octave_adapter)
    target_link_directories(${name}_octave PRIVATE ${MEX_OCTAVE_LIB_DIR})
    target_link_libraries(${name}_octave PRIVATE octinterp octave)
    _mex_flavour(${name}_octave ${name} .mex octave ${help})
  endif()
endfunction()

function(add_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT 600)
endfunction()

function(add_host_test name)
  cmake_parse_arguments(T "" "PLUGIN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testhost GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    MEX_PLUGIN_PATH="$<TARGET_FILE:${T_PLUGIN}_matlab>")
  add_dependencies(${name} ${T_PLUGIN}_matlab)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS host TIMEOUT 600)
endfunction()

function(add_octave_test name)
  cmake_parse_arguments(T "" "SCRIPT" "" ${ARGN})
  get_filename_component(script ${T_SCRIPT} ABSOLUTE)
  if(MEX_HAVE_OCTAVE)
    add_test(NAME ${name}
      COMMAND ${MEX_OCTAVE_CLI} --norc --no-history --no-window-system ${script})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "MEX_OCTAVE_DIR=${CMAKE_BINARY_DIR}/octave;MEX_OCTAVE_TEST_LIB=${PROJECT_SOURCE_DIR}/tests/octave")
  elseif(MEX_BUILD_OCTAVE)
    # No Octave here: report the layer as skipped, not passed.
    add_test(NAME ${name} COMMAND sh -c "echo 'GNU Octave not found: skipped'; exit 77")
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
  if(TEST ${name})
    set_tests_properties(${name} PROPERTIES LABELS octave TIMEOUT 600)
  endif()
endfunction()

function(add_mex_benchmark name)
  if(NOT MEX_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
