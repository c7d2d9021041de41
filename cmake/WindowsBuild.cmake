# The Windows x86-64 layer of a Linux build: the whole project cross-built with
# MinGW-w64 as an external project (build/windows-build), its plug-ins in
# build/windows/<name>.mexw64, and tests in this build's CTest, label "windows":
#   <folder>_windows_pe        export table and imports of the .mexw64 (tests/windows/check_pe.sh)
#   windows_pe_<case>_refused  that check on a DLL linked wrong (tests/windows/CMakeLists.txt)
#   <host test>_windows        the host-level test, built for Windows, run under Wine
# Each test of one plug-in has its folder as a label too.
# The Wine tests share one prefix, build/wineprefix, created by a setup test.

set(MEX_HAVE_WINDOWS OFF)
set(MEX_HAVE_WINE OFF)
if(NOT MEX_BUILD_WINDOWS)
  return()
endif()

find_program(MEX_MINGW_CXX x86_64-w64-mingw32-g++)
find_program(MEX_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(MEX_WINE NAMES wine64 wine)
# The plug-ins need MinGW-w64 alone; their test programs, run under Wine, need
# GoogleTest's sources too, which the cross build compiles.
if(MEX_MINGW_CXX)
  set(MEX_HAVE_WINDOWS ON)
  if(MEX_WINE AND EXISTS ${MEX_GTEST_SOURCE_DIR}/CMakeLists.txt)
    set(MEX_HAVE_WINE ON)
  endif()
endif()
if(NOT MEX_HAVE_WINDOWS)
  mex_missing("MinGW-w64 (x86_64-w64-mingw32-g++)" mingw
              "The .mexw64 files are not built; the windows test layer is reported as skipped.")
elseif(NOT MEX_WINE)
  mex_missing("Wine (wine64)" wine
              "The .mexw64 files are built; their tests under Wine are reported as skipped.")
elseif(NOT MEX_HAVE_WINE)
  mex_missing("GoogleTest's sources" gtest-sources
              "The .mexw64 files are built; their tests under Wine are reported as skipped.")
endif()

set(MEX_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)
set(MEX_WINDOWS_BUILD_DIR ${CMAKE_BINARY_DIR}/windows-build)

if(MEX_HAVE_WINDOWS)
  set(cross_args)
  if(MEX_HAVE_WINE)
    # So that the cross build's own CTest runs its tests under Wine too.
    list(APPEND cross_args -DCMAKE_CROSSCOMPILING_EMULATOR=${MEX_WINE})
  endif()
  if(DEFINED CMAKE_COMPILE_WARNING_AS_ERROR)
    list(APPEND cross_args -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR})
  endif()
  include(ExternalProject)
  ExternalProject_Add(windows_cross_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${MEX_WINDOWS_BUILD_DIR}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DMEX_WINDOWS_OUTPUT_DIR=${MEX_WINDOWS_DIR}
      -DMEX_BUILD_WINDOWS=OFF -DMEX_BUILD_OCTAVE=OFF -DMEX_BUILD_BENCHMARKS=OFF
      -DMEX_GTEST_SOURCE_DIR=${MEX_GTEST_SOURCE_DIR}
      ${cross_args}
    INSTALL_COMMAND ""
    # Its own build decides what is out of date.
    BUILD_ALWAYS ON)
  # The .mexw64 files alone (the release), before the cross build's test programs;
  # the whole cross build waits for it, so that the two never build at once.
  # The target it asks for is declared there: configured again when that changes.
  ExternalProject_Add_StepDependencies(windows_cross_build configure
    ${PROJECT_SOURCE_DIR}/cmake/MexPlugin.cmake)
  ExternalProject_Add_StepTargets(windows_cross_build configure)
  # Without make's job server: this build is small, and make would warn.
  add_custom_target(windows_plugins
    COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MAKELEVEL
            ${CMAKE_COMMAND} --build ${MEX_WINDOWS_BUILD_DIR} --target matlab_plugins
    COMMENT "The .mexw64 files"
    VERBATIM)
  add_dependencies(windows_plugins windows_cross_build-configure)
  add_dependencies(windows_cross_build windows_plugins)
  set_property(DIRECTORY APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${MEX_WINDOWS_DIR})

  # The export check reads the PE headers itself (a native program), so that no
  # binutils release's output layout matters.
  add_executable(mex_pe_table ${PROJECT_SOURCE_DIR}/tests/windows/pe_table.cpp)
  target_link_libraries(mex_pe_table PRIVATE mex_build_options)

  # The check refuses each DLL that the cross build links wrong on purpose
  # (tests/windows/CMakeLists.txt), saying why.
  set(pe_refusals
    "pe_wrong_name|machine and exports.*export 1 mexGateway"
    "pe_wrong_ordinal|machine and exports.*export 2 mexFunction"
    "pe_extra_export|machine and exports.*exports 1 2 2"
    "pe_no_libmex|no import from libmex.dll")
  foreach(row IN LISTS pe_refusals)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 fixture)
    list(GET row 1 reason)
    add_test(NAME windows_${fixture}_refused
      COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows/check_pe.sh $<TARGET_FILE:mex_pe_table>
              ${MEX_WINDOWS_BUILD_DIR}/tests/windows/${fixture}.dll)
    set_tests_properties(windows_${fixture}_refused PROPERTIES LABELS windows TIMEOUT 60
      PASS_REGULAR_EXPRESSION "FAIL .*: ${reason}")
  endforeach()
endif()

if(MEX_HAVE_WINE)
  set(MEX_WINE_ENVIRONMENT
    WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all
    # No .NET or HTML engine: nothing here needs them, and their installers would prompt.
    WINEDLLOVERRIDES=mscoree,mshtml=)
  add_test(NAME windows_wineprefix COMMAND ${MEX_WINE} wineboot --init)
  set_tests_properties(windows_wineprefix PROPERTIES
    LABELS windows TIMEOUT 300 FIXTURES_SETUP wineprefix
    ENVIRONMENT "${MEX_WINE_ENVIRONMENT}")
endif()

function(_mex_windows_plugin_test name folder)
  set(test ${folder}_windows_pe)
  if(NOT MEX_HAVE_WINDOWS)
    mex_add_skipped_test(${test} windows "MinGW-w64 not found")
    return()
  endif()
  add_test(NAME ${test}
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows/check_pe.sh
            $<TARGET_FILE:mex_pe_table> ${MEX_WINDOWS_DIR}/${name}.mexw64)
  set_tests_properties(${test} PROPERTIES LABELS "windows;${folder}" TIMEOUT 60)
endfunction()

function(_mex_windows_host_test name)
  set(test ${name}_windows)
  if(NOT MEX_HAVE_WINE)
    mex_add_skipped_test(${test} windows "MinGW-w64, Wine or GoogleTest's sources not found")
    return()
  endif()
  mex_add_gtest_program(${test} windows ${MEX_WINE} ${MEX_WINDOWS_BUILD_DIR}/bin/${name}.exe)
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wineprefix
    ENVIRONMENT "${MEX_WINE_ENVIRONMENT}")
endfunction()
