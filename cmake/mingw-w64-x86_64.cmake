# Cross build for Windows x86-64 with MinGW-w64 (Debian: g++-mingw-w64-x86-64).
# (C too: the GoogleTest sources enable it.)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MEX_MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model: GoogleTest needs std::mutex, which GCC 12's win32 model lacks.
find_program(CMAKE_C_COMPILER NAMES ${MEX_MINGW_PREFIX}-gcc-posix ${MEX_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${MEX_MINGW_PREFIX}-g++-posix ${MEX_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER ${MEX_MINGW_PREFIX}-windres)
find_program(MEX_DLLTOOL ${MEX_MINGW_PREFIX}-dlltool REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${MEX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every binary carries its own C++ runtime, libgcc and winpthread, so it needs
# only the host's DLLs and Windows' own. The plug-ins export what their .def
# lists; the test host's DLLs export all their own symbols and none of those
# runtimes' (else two DLLs would both define the unwinder).
# No link time in the PE header, and the default image base rather than one hashed
# from the output path: a build is reproducible. (The DLLs are relocatable.)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp -Wl,--disable-auto-image-base")
set(CMAKE_SHARED_LINKER_FLAGS_INIT
    "-static -Wl,--no-insert-timestamp -Wl,--disable-auto-image-base -Wl,--exclude-libs,libgcc.a:libgcc_eh.a:libstdc++.a:libpthread.a:libwinpthread.a")
