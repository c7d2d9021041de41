# Finding the hosts and the tools: which flavours of the plug-ins this machine
# builds, with what.
#   MEX_MATLAB_ARCH, MEX_MATLAB_LIBS, MEX_MATLAB_SUFFIX, MEX_MATLAB_OUTPUT_DIR
#       the MATLAB flavour: a MATLAB installation's libmx/libmex from its
#       bin/<MEX_MATLAB_ARCH> with -DMatlab_ROOT_DIR, else the stand-ins of tests/host
#       (import libraries made from gateway/matlab's lists on Windows)
#   MEX_HAVE_OCTAVE, MEX_MKOCTFILE, MEX_OCTAVE_CLI, MEX_OCTAVE_INCLUDE_DIR, MEX_OCTAVE_LIB_DIR
#       GNU Octave, for the .oct and .mex flavours and the octave test layer
#   MEX_HAVE_WINDOWS, MEX_HAVE_WINE
#       the Windows cross build and its tests under Wine (cmake/WindowsBuild.cmake)
#   MEX_GATEWAY_FOLDERS, MEX_MEXFUNCTION_EXPORTS, MEX_OCTFUNCTION_EXPORTS
#       the host face: common/, what every flavour shares, octave_common/, what
#       both Octave flavours share, and a folder for each flavour, its export files
#       beside its sources; the export files of the MEX
#       flavours and of the .oct one, by stem (cmake/MexPlugin.cmake)
set(MEX_GATEWAY_FOLDERS gateway/common gateway/matlab gateway/octave_common gateway/octave_mex
                        gateway/octave_oct)
set(MEX_MEXFUNCTION_EXPORTS gateway/common/mexFunction)
set(MEX_OCTFUNCTION_EXPORTS gateway/octave_oct/octFunction)

# MATLAB's name for the system built for, the folder of its libraries, bin/<name>,
# and its plug-ins' suffix; on a Mac, those of the architecture built for
# (MEX_MACOS_ARCH, CMakeLists.txt), not the host's.
if(APPLE AND MEX_MACOS_ARCH STREQUAL "arm64")
  set(MEX_MATLAB_ARCH maca64)
  set(MEX_MATLAB_SUFFIX .mexmaca64)
elseif(APPLE)
  set(MEX_MATLAB_ARCH maci64)
  set(MEX_MATLAB_SUFFIX .mexmaci64)
elseif(WIN32)
  set(MEX_MATLAB_ARCH win64)
  set(MEX_MATLAB_SUFFIX .mexw64)
else()
  set(MEX_MATLAB_ARCH glnxa64)
  set(MEX_MATLAB_SUFFIX .mexa64)
endif()

# The MATLAB flavour's host libraries: the two the plug-ins call, and no others (a
# library linked but never called must still be found wherever a plug-in loads).
if(Matlab_ROOT_DIR)
  # An installation's own, from bin/<arch>, on every system; on Windows the DLLs,
  # which the GNU linker reads as it reads import libraries.
  set(matlab_lib_dir ${Matlab_ROOT_DIR}/bin/${MEX_MATLAB_ARCH})
  set(MEX_MATLAB_LIBS)
  foreach(lib mx mex)
    set(file ${matlab_lib_dir}/lib${lib}${CMAKE_SHARED_LIBRARY_SUFFIX})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "No lib${lib}${CMAKE_SHARED_LIBRARY_SUFFIX} in ${matlab_lib_dir}: "
        "Matlab_ROOT_DIR is not a MATLAB installation for ${MEX_MATLAB_ARCH}")
    endif()
    list(APPEND MEX_MATLAB_LIBS ${file})
  endforeach()
  message(STATUS "MATLAB flavour: linking ${MEX_MATLAB_LIBS}")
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
    # Named relative to its folder: dlltool makes symbol names of the path given,
    # and the plug-ins carry them, so that a full path would differ between builds.
    add_custom_command(OUTPUT ${implib}
      COMMAND ${MEX_DLLTOOL} --input-def ${PROJECT_SOURCE_DIR}/gateway/matlab/lib${lib}.def
              --dllname lib${lib}.dll --output-lib lib${lib}.dll.a
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/imports
      DEPENDS ${PROJECT_SOURCE_DIR}/gateway/matlab/lib${lib}.def VERBATIM)
    add_custom_target(mex_import_${lib} DEPENDS ${implib})
    add_library(mex_host_${lib} UNKNOWN IMPORTED)
    set_target_properties(mex_host_${lib} PROPERTIES IMPORTED_LOCATION ${implib})
    add_dependencies(mex_host_${lib} mex_import_${lib})
    list(APPEND MEX_MATLAB_LIBS mex_host_${lib})
  endforeach()
else()
  set(MEX_MATLAB_LIBS mx mex)
endif()
if(WIN32)
  # Test executables next to the test host's libmx.dll and libmex.dll, where
  # Windows looks for a program's DLLs first.
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(MEX_WINDOWS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/windows CACHE PATH "Where the .mexw64 files go")
  set(MEX_MATLAB_OUTPUT_DIR ${MEX_WINDOWS_OUTPUT_DIR})
else()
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
    mex_missing("GNU Octave (octave-cli, mkoctfile and its mex.h)" octave
                "The .oct and .mex files are not built; the octave test layer is reported as skipped.")
  endif()
endif()
set(MEX_OCTAVE_MEX_DIR ${CMAKE_BINARY_DIR}/octave-mex)

if(APPLE)
  find_program(MEX_OTOOL otool REQUIRED)
  if(MEX_MACOS_ARCH STREQUAL "arm64")
    # For the ad-hoc signature of a plug-in that its linker left unsigned (cmake/MexPlugin.cmake).
    find_program(MEX_CODESIGN codesign REQUIRED)
  endif()
endif()

# The Windows cross build of every plug-in, from a Linux build.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsBuild.cmake)
endif()
