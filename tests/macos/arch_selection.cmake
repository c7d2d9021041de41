# cmake -DCMAKELISTS=<top-level CMakeLists.txt> [-D<variable>=<value>...] -P arch_selection.cmake
# Runs what the top-level CMakeLists.txt runs before project(), where the macOS
# architecture is chosen, as a configure on a Mac would, the -D values standing for
# the cache, and prints what it chose: MEX_MACOS_ARCH, CMAKE_OSX_ARCHITECTURES,
# CMAKE_APPLE_SILICON_PROCESSOR, CMAKE_OSX_DEPLOYMENT_TARGET.
file(READ ${CMAKELISTS} text)
string(FIND "${text}" "\nproject(" end)
if(end EQUAL -1)
  message(FATAL_ERROR "${CMAKELISTS} calls no project()")
endif()
string(SUBSTRING "${text}" 0 ${end} before_project)
set(CMAKE_HOST_APPLE ON)
cmake_language(EVAL CODE "${before_project}")
message("chose ${MEX_MACOS_ARCH} ${CMAKE_OSX_ARCHITECTURES} ${CMAKE_APPLE_SILICON_PROCESSOR} "
        "${CMAKE_OSX_DEPLOYMENT_TARGET}")
