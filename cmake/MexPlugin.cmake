# Declaring a plug-in and its tests.
#
#   add_mex_kernel(<name> <sources>...)
#     a plug-in's kernel: a static library of shipped code, its folder on the
#     include path of whatever links it, the host-free part of gateway/ with it
#   add_mex_plugin(<name> SOURCES <entry.cpp>... [LIBS <kernel libs>...] HELP <name>.m)
#     builds <name> for every host available:
#       build/matlab/<name>.mexa64  linked against libmx/libmex (a MATLAB installation's
#                                   with -DMatlab_ROOT_DIR, else the stand-ins of tests/host)
#       build/octave/<name>.oct     a native Octave function (DEFUN_DLD, generated from the
#                                   help file), through gateway/octave_native.cpp
#       build/octave-mex/<name>.mex linked against GNU Octave's MEX interface through
#                                   gateway/octave_adapter.cpp
#       build/windows/<name>.mexw64 cross-built with MinGW-w64 (cmake/WindowsBuild.cmake)
#     with the help file copied beside each; install rules and the Octave package
#     come from cmake/MexPackaging.cmake. Built on Windows, the MATLAB flavour is the
#     .mexw64; built on macOS, it is a .mexmaci64 bundle.
#   add_unit_test(<name> SOURCES ... [LIBS ...] [LABEL <label>])
#                                                        GoogleTest, label "unit" unless given
#   add_host_test(<name> PLUGIN <plugin> SOURCES ...)    the shipped plug-in in the test host,
#                                                        label "host" (and "windows" under Wine)
#   add_octave_test(<name> SCRIPT <file.m>)              octave-cli on build/octave (.oct) and, as
#                                                        <name>_mex, on build/octave-mex; label "octave"
#   add_mex_benchmark(<name> SOURCES ... [LIBS ...])     a Google Benchmark program (not a test)
# Each of them links mex_build_options (cmake/MexBuildOptions.cmake); the kernels
# and plug-ins mex_shipped_options too.

# The host layer, gateway/: the entry points and the test host use all of it; the
# kernels link it for interrupt_poll.hpp alone, which names no host type.
add_library(mex_gateway INTERFACE)
target_include_directories(mex_gateway INTERFACE ${PROJECT_SOURCE_DIR}/gateway)
set(MEX_EXPORTS_DIR ${PROJECT_SOURCE_DIR}/gateway/exports)

# The MATLAB flavour's host libraries.
if(Matlab_ROOT_DIR)
  if(APPLE)
    find_package(Matlab REQUIRED COMPONENTS MX_LIBRARY MAT_LIBRARY)
  else()
    find_package(Matlab REQUIRED COMPONENTS MX_LIBRARY)
  endif()
  set(MEX_MATLAB_LIBS ${Matlab_MX_LIBRARY} ${Matlab_MEX_LIBRARY} ${Matlab_MAT_LIBRARY})
elseif(WIN32)
  # Import libraries made from our own lists of the host operations, so the
  # plug-ins name libmx.dll and libmex.dll without linking any particular build.
  if(NOT MEX_DLLTOOL)
    find_program(MEX_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
  endif()
  set(MEX_MATLAB_LIBS)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/imports)
  foreach(lib mx mex)
    set(implib ${CMAKE_BINARY_DIR}/imports/lib${lib}.dll.a)
    add_custom_command(OUTPUT ${implib}
      COMMAND ${MEX_DLLTOOL} --input-def ${MEX_EXPORTS_DIR}/lib${lib}.def
              --dllname lib${lib}.dll --output-lib ${implib}
      DEPENDS ${MEX_EXPORTS_DIR}/lib${lib}.def VERBATIM)
    add_custom_target(mex_import_${lib} DEPENDS ${implib})
    add_library(mex_host_${lib} UNKNOWN IMPORTED)
    set_target_properties(mex_host_${lib} PROPERTIES IMPORTED_LOCATION ${implib})
    add_dependencies(mex_host_${lib} mex_import_${lib})
    list(APPEND MEX_MATLAB_LIBS mex_host_${lib})
  endforeach()
  # Test executables next to the test host's libmx.dll and libmex.dll, where
  # Windows looks for a program's DLLs first.
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
elseif(APPLE)
  # The host links libmat too; nothing of it is called, so the stand-in is empty.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/mat_stand_in.cpp
       CONTENT "// Stand-in libmat: the macOS plug-ins link it, nothing of it is called.\n")
  add_library(mat SHARED ${CMAKE_BINARY_DIR}/mat_stand_in.cpp)
  target_link_libraries(mat PRIVATE mex_build_options)
  # Beside the stand-in libmx and libmex, where the test programs' run path finds it.
  set_target_properties(mat PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/host)
  set(MEX_MATLAB_LIBS mx mex mat)
else()
  set(MEX_MATLAB_LIBS mx mex)
endif()

# The MATLAB flavour's interrupt query, looked up in the host process at run time.
add_library(mex_matlab_interrupt STATIC ${PROJECT_SOURCE_DIR}/gateway/matlab_interrupt.cpp)
target_link_libraries(mex_matlab_interrupt PUBLIC mex_gateway ${CMAKE_DL_LIBS}
                      PRIVATE mex_shipped_options)

if(WIN32)
  set(MEX_MATLAB_SUFFIX .mexw64)
  set(MEX_WINDOWS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/windows CACHE PATH "Where the .mexw64 files go")
  set(MEX_MATLAB_OUTPUT_DIR ${MEX_WINDOWS_OUTPUT_DIR})
elseif(APPLE)
  set(MEX_MATLAB_SUFFIX .mexmaci64)
  set(MEX_MATLAB_OUTPUT_DIR ${CMAKE_BINARY_DIR}/matlab)
else()
  set(MEX_MATLAB_SUFFIX .mexa64)
  set(MEX_MATLAB_OUTPUT_DIR ${CMAKE_BINARY_DIR}/matlab)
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
    if(EXISTS ${MEX_OCTAVE_INCLUDE_DIR}/mex.h AND EXISTS ${MEX_OCTAVE_INCLUDE_DIR}/oct.h)
      set(MEX_HAVE_OCTAVE ON)
    endif()
  endif()
  if(NOT MEX_HAVE_OCTAVE)
    mex_missing("GNU Octave (octave-cli, mkoctfile and its mex.h)" "octave octave-dev"
                "The .oct and .mex files are not built; the octave test layer is reported as skipped.")
  endif()
endif()
if(MEX_HAVE_OCTAVE)
  add_library(mex_octave_adapter OBJECT ${PROJECT_SOURCE_DIR}/gateway/octave_adapter.cpp)
  target_include_directories(mex_octave_adapter PRIVATE ${MEX_OCTAVE_INCLUDE_DIR}/.. ${MEX_OCTAVE_INCLUDE_DIR})
  target_link_libraries(mex_octave_adapter PRIVATE mex_shipped_options)
  # The native flavour's host layer: octave_native.cpp on Octave's headers (as system
  # headers: their own warnings are not ours), octave_native_mex.cpp on gateway/mex.h.
  add_library(mex_octave_native OBJECT ${PROJECT_SOURCE_DIR}/gateway/octave_native.cpp
              ${PROJECT_SOURCE_DIR}/gateway/octave_native_mex.cpp)
  target_include_directories(mex_octave_native SYSTEM PUBLIC ${MEX_OCTAVE_INCLUDE_DIR}/..)
  target_link_libraries(mex_octave_native PUBLIC mex_gateway PRIVATE mex_shipped_options)
  set(MEX_OCTAVE_MEX_DIR ${CMAKE_BINARY_DIR}/octave-mex)
endif()

# The Windows cross build of every plug-in, from a Linux build.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsBuild.cmake)
endif()

# Export control: mexFunction alone, under its plain name.
function(_mex_exports target)
  if(WIN32)
    # By name and as ordinal 1.
    target_sources(${target} PRIVATE ${MEX_EXPORTS_DIR}/mexFunction.def)
  elseif(APPLE)
    set(list ${MEX_EXPORTS_DIR}/mexFunction.exports)
    target_link_options(${target} PRIVATE -Wl,-exported_symbols_list,${list})
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${list})
  else()
    # Bound to version node MEX, every other symbol local.
    set(script ${MEX_EXPORTS_DIR}/mexFunction.map)
    target_link_options(${target} PRIVATE -Wl,--version-script=${script} -Wl,--no-as-needed)
    if(NOT (MEX_SANITIZED AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
      # clang links the sanitizer runtimes into executables alone: a sanitized
      # plug-in finds them in the process that loads it.
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${script})
  endif()
endfunction()

# The native Octave flavour: a mexFunction's sources (an entry point and kernels
# as for any host) with the DEFUN_DLD generated from the help file, into
# <dir>/<name>.oct beside a copy of the help file; G<name> alone is exported.
function(mex_add_octave_function name help outdir)
  set(defun ${CMAKE_CURRENT_BINARY_DIR}/${name}_oct.cc)
  add_custom_command(OUTPUT ${defun}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DHELP=${help} -DOUTPUT=${defun}
            -P ${PROJECT_SOURCE_DIR}/cmake/MexOctaveFunction.cmake
    DEPENDS ${help} ${PROJECT_SOURCE_DIR}/cmake/MexOctaveFunction.cmake VERBATIM)
  add_library(${name}_oct MODULE ${defun} ${ARGN})
  target_link_libraries(${name}_oct PRIVATE mex_octave_native mex_shipped_options)
  target_link_directories(${name}_oct PRIVATE ${MEX_OCTAVE_LIB_DIR})
  target_link_libraries(${name}_oct PRIVATE octinterp octave)
  set_target_properties(${name}_oct PROPERTIES
    PREFIX "" SUFFIX .oct OUTPUT_NAME ${name} LIBRARY_OUTPUT_DIRECTORY ${outdir}
    SKIP_BUILD_RPATH ON LINK_DEPENDS ${help})  # relinked, so the copy below stays current
  if(NOT APPLE AND NOT WIN32)
    set(script ${MEX_EXPORTS_DIR}/octFunction.map)
    target_link_options(${name}_oct PRIVATE -Wl,--version-script=${script} -Wl,--no-undefined)
    set_property(TARGET ${name}_oct APPEND PROPERTY LINK_DEPENDS ${script})
  endif()
  add_custom_command(TARGET ${name}_oct POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${help} $<TARGET_FILE_DIR:${name}_oct>/
    VERBATIM)
endfunction()

function(_mex_flavour target name suffix outdir help)
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ${suffix} OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${outdir}
    # No run path into the build tree: the built file is the one that ships, and
    # hosts load libmx/libmex themselves before any plug-in.
    SKIP_BUILD_RPATH ON)
  target_link_libraries(${target} PRIVATE mex_gateway mex_shipped_options)
  _mex_exports(${target})
  # Relinked when the help file changes, so that its copy below stays current.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${help})
  # Beside the plug-in itself: a multi-config generator (Xcode) puts it in <outdir>/<Config>.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${help} $<TARGET_FILE_DIR:${target}>/
    VERBATIM)
endfunction()

# The MATLAB flavour's exports, libraries and run path, label "host": an ELF file's
# (<name>_elf, tests/linux/check_elf.sh), a macOS bundle's (<name>_macho,
# tests/macos/check_macho.sh, also its architecture and minimum macOS); the
# Windows files have tests/windows/check_pe.sh.
if(APPLE)
  find_program(MEX_OTOOL otool REQUIRED)
endif()
function(_mex_native_plugin_test name)
  if(APPLE)
    set(test ${name}_macho)
    set(script tests/macos/check_macho.sh)
    set(tools ${MEX_OTOOL} ${CMAKE_NM})
  else()
    set(test ${name}_elf)
    set(script tests/linux/check_elf.sh)
    set(tools ${CMAKE_NM} ${CMAKE_READELF})
  endif()
  add_test(NAME ${test}
    COMMAND sh ${PROJECT_SOURCE_DIR}/${script} ${tools} $<TARGET_FILE:${name}_matlab>)
  set_tests_properties(${test} PROPERTIES LABELS host TIMEOUT 60)
endfunction()

function(add_mex_kernel name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC mex_gateway PRIVATE mex_shipped_options)
endfunction()

function(add_mex_plugin name)
  cmake_parse_arguments(P "" "HELP" "SOURCES;LIBS" ${ARGN})
  get_filename_component(help ${P_HELP} ABSOLUTE)

  add_library(${name}_matlab MODULE ${P_SOURCES})
  target_link_libraries(${name}_matlab PRIVATE ${P_LIBS} mex_matlab_interrupt ${MEX_MATLAB_LIBS})
  _mex_flavour(${name}_matlab ${name} ${MEX_MATLAB_SUFFIX} ${MEX_MATLAB_OUTPUT_DIR} ${help})

  if(MEX_HAVE_OCTAVE)
    add_library(${name}_octave MODULE ${P_SOURCES})
    target_link_libraries(${name}_octave PRIVATE ${P_LIBS} mex_octave_adapter)
    target_link_directories(${name}_octave PRIVATE ${MEX_OCTAVE_LIB_DIR})
    target_link_libraries(${name}_octave PRIVATE octinterp octave)
    _mex_flavour(${name}_octave ${name} .mex ${MEX_OCTAVE_MEX_DIR} ${help})
    mex_add_octave_function(${name} ${help} ${CMAKE_BINARY_DIR}/octave ${P_SOURCES})
    target_link_libraries(${name}_oct PRIVATE ${P_LIBS})
  endif()

  if(NOT WIN32)
    _mex_native_plugin_test(${name})
  endif()
  if(COMMAND _mex_windows_plugin_test)
    _mex_windows_plugin_test(${name})
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    mex_register_plugin(${name} SOURCES ${P_SOURCES} LIBS ${P_LIBS} HELP ${help})
  endif()
endfunction()

include(GoogleTest)

# Registers each case of a GoogleTest program as a CTest test of its own
# (<program>.<Suite>.<Case>), listed when CTest runs, so that a case that skips
# is reported as a skipped test rather than hidden in a passing program.
function(_mex_gtest_cases target label)
  gtest_discover_tests(${target} TEST_PREFIX ${target}. DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label} TIMEOUT 600)
endfunction()

# A GoogleTest program run whole (under Wine or valgrind): skipped when it passed
# with a skipped case.
function(mex_add_gtest_program name label)
  add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/gtest_program.sh ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 600 SKIP_RETURN_CODE 77)
endfunction()

function(add_unit_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main mex_build_options)
  if(CMAKE_CROSSCOMPILING)
    # The kernels' tests run in the native build; the cross build tests the plug-ins.
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  _mex_gtest_cases(${name} ${T_LABEL})
endfunction()

# A GoogleTest program that drives shipped plug-ins through the test host; the
# robustness layer runs each one again under valgrind (MEX_HOST_TEST_PROGRAMS).
function(mex_add_host_program name)
  if(CMAKE_CROSSCOMPILING)
    # Run by the native build, under Wine (cmake/WindowsBuild.cmake).
    add_test(NAME ${name} COMMAND ${name})
    return()
  endif()
  _mex_gtest_cases(${name} host)
  set_property(GLOBAL APPEND PROPERTY MEX_HOST_TEST_PROGRAMS ${name})
endfunction()

function(add_host_test name)
  cmake_parse_arguments(T "" "PLUGIN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/host/plugin_under_test.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} testhost GTest::gtest GTest::gtest_main
                        mex_build_options)
  target_compile_definitions(${name} PRIVATE
    MEX_PLUGIN_PATH="$<TARGET_FILE:${T_PLUGIN}_matlab>")
  add_dependencies(${name} ${T_PLUGIN}_matlab)
  mex_add_host_program(${name})
  if(COMMAND _mex_windows_host_test)
    _mex_windows_host_test(${name})
  endif()
endfunction()

# MEX_OCTAVE_DIR names the folder of the flavour under test, MEX_OCTAVE_EXT its
# extension (.oct or .mex).
function(add_octave_test name)
  cmake_parse_arguments(T "" "SCRIPT" "" ${ARGN})
  get_filename_component(script ${T_SCRIPT} ABSOLUTE)
  if(MEX_HAVE_OCTAVE)
    foreach(flavour oct mex)
      set(test ${name})
      set(dir ${CMAKE_BINARY_DIR}/octave)
      if(flavour STREQUAL "mex")
        set(test ${name}_mex)
        set(dir ${MEX_OCTAVE_MEX_DIR})
      endif()
      add_test(NAME ${test}
        COMMAND ${MEX_OCTAVE_CLI} --norc --no-history --no-window-system ${script})
      set_tests_properties(${test} PROPERTIES LABELS octave TIMEOUT 600
        ENVIRONMENT "MEX_OCTAVE_DIR=${dir};MEX_OCTAVE_EXT=.${flavour};MEX_OCTAVE_TEST_LIB=${PROJECT_SOURCE_DIR}/tests/octave")
    endforeach()
  elseif(MEX_BUILD_OCTAVE)
    # No Octave here: report the layer as skipped, not passed.
    add_test(NAME ${name} COMMAND sh -c "echo 'GNU Octave not found: skipped'; exit 77")
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS octave TIMEOUT 600)
  endif()
endfunction()

function(add_mex_benchmark name)
  if(NOT MEX_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark mex_build_options)
endfunction()
