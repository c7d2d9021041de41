# What to say when a tool or library is missing: on Linux, the Debian packages to
# install; on macOS, where apt-get is not, to install it and show CMake where.
# A <need> is a row of tools/packages, the table that tools/install-deps.sh reads too.
#
#   mex_install_hint(<var> <need>)
#       sets <var> to that advice
#   mex_missing(<what> <need> <consequence>)
#       a test layer's tool: an error with MEX_REQUIRE_ALL_LAYERS (CI), else one
#       line of the report that mex_report_missing prints at the end of the configure
#   mex_report_missing()
#       one warning that lists what is left out and how to install it
#   mex_required(<what> <need>)
#       a tool the build cannot do without: always an error

set(MEX_PACKAGE_TABLE ${CMAKE_CURRENT_LIST_DIR}/../tools/packages)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MEX_PACKAGE_TABLE})

function(mex_install_hint var need)
  file(STRINGS ${MEX_PACKAGE_TABLE} rows REGEX "^${need} ")
  if(NOT rows)
    message(FATAL_ERROR "tools/packages has no row '${need}'")
  endif()
  string(REGEX MATCH "^[^ ]+ +[^ ]+ +(.*)$" row "${rows}")
  set(packages "${CMAKE_MATCH_1}")
  if(CMAKE_HOST_APPLE)
    set(${var} "install it (Homebrew, say) and, if CMake does not find it, add its prefix to CMAKE_PREFIX_PATH"
        PARENT_SCOPE)
  else()
    set(${var} "install with: apt-get install -y --no-install-recommends ${packages}" PARENT_SCOPE)
  endif()
endfunction()

function(mex_required what need)
  mex_install_hint(hint ${need})
  message(FATAL_ERROR "${what} not found; ${hint}")
endfunction()

function(mex_missing what need consequence)
  mex_install_hint(hint ${need})
  set(text "${what} not found; ${hint}")
  if(MEX_REQUIRE_ALL_LAYERS)
    message(FATAL_ERROR "${text}")
  endif()
  # One string, not a list: the texts may hold semicolons.
  get_property(missing GLOBAL PROPERTY MEX_MISSING)
  string(APPEND missing "\n - ${what}: ${consequence}\n   (${hint})")
  set_property(GLOBAL PROPERTY MEX_MISSING "${missing}")
endfunction()

function(mex_report_missing)
  get_property(missing GLOBAL PROPERTY MEX_MISSING)
  if(missing)
    message(WARNING "Left out, their tools not found (everything else is built and tested):"
                    "${missing}")
  endif()
endfunction()
