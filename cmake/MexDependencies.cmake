# What to say when a tool or library is missing: on Linux, the Debian packages to
# install; on macOS, where apt-get is not, to install it and show CMake where.
# A <need> is a row of tools/packages, whose packages on this release
# tools/install-deps.sh gives (the one reader of that table).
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

set(MEX_INSTALL_DEPS ${CMAKE_CURRENT_LIST_DIR}/../tools/install-deps.sh)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/../tools/packages ${MEX_INSTALL_DEPS})

function(mex_install_hint var need)
  if(CMAKE_HOST_APPLE)
    set(${var} "install it (Homebrew, say) and, if CMake does not find it, add its prefix to CMAKE_PREFIX_PATH"
        PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND bash ${MEX_INSTALL_DEPS} --packages ${need}
                  OUTPUT_VARIABLE packages OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_VARIABLE error ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${error}")
  elseif(packages STREQUAL "")
    set(${var} "this Debian release packages none for it" PARENT_SCOPE)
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
