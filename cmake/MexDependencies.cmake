# What to say when a tool or library is missing: the Debian packages to install.
#
#   mex_missing(<what> <packages> <consequence>)
#       a test layer's tool: an error with MEX_REQUIRE_ALL_LAYERS (CI), else a
#       warning that says what is left out
#   mex_required(<what> <packages>)
#       a tool the build cannot do without: always an error

function(mex_required what packages)
  message(FATAL_ERROR "${what} not found; install with: "
                      "apt-get install -y --no-install-recommends ${packages}")
endfunction()

function(mex_missing what packages consequence)
  set(text "${what} not found; install with: apt-get install -y --no-install-recommends ${packages}")
  if(MEX_REQUIRE_ALL_LAYERS)
    message(FATAL_ERROR "${text}")
  endif()
  message(WARNING "${text}\n${consequence}")
endfunction()
