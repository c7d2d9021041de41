# Finding the hosts and the tools: which flavours of the plug-ins this machine
# builds, with what.
#   MEX_MATLAB_LIBS, MEX_MATLAB_SUFFIX, MEX_MATLAB_OUTPUT_DIR
#       the MATLAB flavour: a MATLAB installation's libmx/libmex with
#       -DMatlab_ROOT_DIR, else the stand-ins of tests/host (import libraries made
#       from gateway/matlab's lists on Windows)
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

if(APPLE)
  # MATLAB's name for the macOS architecture built for (MEX_MACOS_ARCH, CMakeLists.txt):
  # the folder of its libraries, bin/<name>, and the plug-ins' suffix, .mex<name>.
  if(MEX_MACOS_ARCH STREQUAL "arm64")
    set(MEX_MATLAB_MACOS_ARCH maca64)
  else()
    set(MEX_MATLAB_MACOS_ARCH maci64)
  endif()
endif()

# The MATLAB flavour's host libraries.
if(Matlab_ROOT_DIR)
  if(APPLE)
    # From the folder of the architecture built for: FindMatlab goes by the host's
    # processor, which is not that one on an Intel Mac building for arm64.
    set(matlab_lib_dir ${Matlab_ROOT_DIR}/bin/${MEX_MATLAB_MACOS_ARCH})
    foreach(lib mx mex mat)
      string(TOUPPER ${lib} name)
      find_library(mex_matlab_${lib} ${lib} PATHS ${matlab_lib_dir} NO_DEFAULT_PATH NO_CACHE)
      if(NOT mex_matlab_${lib})
        message(FATAL_ERROR "No lib${lib} in ${matlab_lib_dir}: Matlab_ROOT_DIR is not a MATLAB for "
          "${MEX_MACOS_ARCH} (MEX_MACOS_ARCH, CMakeLists.txt)")
      endif()
      set(Matlab_${name}_LIBRARY ${mex_matlab_${lib}})
    endforeach()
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

if(WIN32)
  set(MEX_MATLAB_SUFFIX .mexw64)
  set(MEX_WINDOWS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/windows CACHE PATH "Where the .mexw64 files go")
  set(MEX_MATLAB_OUTPUT_DIR ${MEX_WINDOWS_OUTPUT_DIR})
elseif(APPLE)
  set(MEX_MATLAB_SUFFIX .mex${MEX_MATLAB_MACOS_ARCH})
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
