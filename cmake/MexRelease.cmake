# The release (tools/release.py): `cmake --build <build> --target release` writes
#   <build>/release/mexplugins-<version>-matlab-glnxa64.zip   the .mexa64 files (Linux)
#   <build>/release/mexplugins-<version>-matlab-maca64.zip    or, on a Mac, the .mexmaca64
#                                                             (-maci64: .mexmaci64) files
#   <build>/release/mexplugins-<version>-matlab-win64.zip     the .mexw64 files (MinGW build)
#   <build>/release/mexplugins-<version>.tar.gz               the Octave package
#   <build>/release/mexplugins.yaml                           its entry in Octave's package index,
#                                                             when MEX_REPOSITORY_URL and MEX_CONTACT are set
#   <build>/release/SHA256SUMS
# byte for byte the same from the same commit on the same Debian release (its
# compilers make the binaries). The version and date are the project's.
set(MEX_OCTAVE_MIN 7.0.0)  # the oldest Octave the package installs in (DESCRIPTION)
# The links of the archives' README.txt and of the index entry: left out when
# unset (no placeholder address ever ships). The download address defaults to the
# repository's releases.
set(MEX_REPOSITORY_URL "" CACHE STRING
    "The project's repository, linked from the package index's entry and README.txt")
set(MEX_CONTACT "" CACHE STRING
    "The maintainers' contact (an e-mail address) in the package index's entry")
set(MEX_RELEASE_URL_BASE "" CACHE STRING
    "Where the releases are downloaded from: <base>/v<version>/<archive>, v<version> being the tag (default: <repository>/releases/download)")

# What the release ships, and only that, is built for it: the MATLAB flavour, the
# Octave package's sources, the .mexw64 files (no test program).
function(mex_add_release)
  if(TARGET release)
    return()  # no Python 3: mex_add_octave_package made it say so
  endif()
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  set(url_base "${MEX_RELEASE_URL_BASE}")
  if(NOT url_base AND MEX_REPOSITORY_URL)
    set(url_base "${MEX_REPOSITORY_URL}/releases/download")
  endif()
  set(MEX_RELEASE_URL_BASE_USED "${url_base}" PARENT_SCOPE)  # for its checks (tests/release)
  set(depends matlab_plugins octave_package)
  set(pe_table)
  set(macos)
  if(APPLE)
    set(macos --macos-min ${CMAKE_OSX_DEPLOYMENT_TARGET})
  endif()
  if(TARGET windows_plugins)
    list(APPEND depends windows_plugins mex_pe_table)
    set(pe_table --pe-table $<TARGET_FILE:mex_pe_table>)
  endif()
  # The command without its output folder and index settings, for the release
  # checks to write one with an index entry (tests/release).
  set(command ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/release.py
              --build ${CMAKE_BINARY_DIR} --source ${PROJECT_SOURCE_DIR}
              --version ${PROJECT_VERSION} --date ${MEX_RELEASE_DATE}
              --octave-min ${MEX_OCTAVE_MIN} --url-base=${url_base}
              --matlab-suffix ${MEX_MATLAB_SUFFIX} ${macos} ${pe_table})
  set_property(GLOBAL PROPERTY MEX_RELEASE_COMMAND "${command}")
  add_custom_target(release
    COMMAND ${command} --out ${CMAKE_BINARY_DIR}/release
            --repository=${MEX_REPOSITORY_URL} --contact=${MEX_CONTACT}
    COMMENT "Release in ${CMAKE_BINARY_DIR}/release"
    VERBATIM)
  add_dependencies(release ${depends})
endfunction()
