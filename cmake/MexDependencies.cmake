# What to say when a tool or library is missing: on Linux, the Debian packages to
# install; on macOS, where apt-get is not, to install it and show CMake where.
#
#   mex_install_hint(<var> <packages>)
#       sets <var> to that advice
#   mex_missing(<what> <packages> <consequence>)
#       a test layer's tool: an error with MEX_REQUIRE_ALL_LAYERS (CI), else a
#       warning that says what is left out
#   mex_required(<what> <packages>)
#       a tool the build cannot do without: always an error

function(mex_install_hint var packages)
  if(CMAKE_HOST_APPLE)
    set(${var} "install it (Homebrew, say) and, if CMake does not find it, add its prefix to CMAKE_PREFIX_PATH"
        PARENT_SCOPE)
  else()
    set(${var} "install with: apt-get install -y --no-install-recommends ${packages}" PARENT_SCOPE)
  endif()
endfunction()

function(mex_required what packages)
  mex_install_hint(hint "${packages}")
  message(FATAL_ERROR "${what} not found; ${hint}")
endfunction()

function(mex_missing what packages consequence)
  mex_install_hint(hint "${packages}")
  set(text "${what} not found; ${hint}")
  if(MEX_REQUIRE_ALL_LAYERS)
    message(FATAL_ERROR "${text}")
  endif()
  message(WARNING "${text}\n${consequence}")
endfunction()
