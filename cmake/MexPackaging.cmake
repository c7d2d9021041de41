# Installing the plug-ins, and the Octave package.
#
#   cmake --install <build> [--prefix P]
#       puts every plug-in for each host (.mexa64 and .mexw64 for MATLAB, .oct for
#       GNU Octave) that the build has made, its help file and the listings
#       (Contents.m, mexplugins.m) into P/${MEX_INSTALL_DIR}: one folder to addpath
#       in MATLAB or Octave (each host loads only its own extension), naming the
#       files not built yet. The .mex flavour is the build's test of Octave's MEX
#       interface and is not installed.
#   cmake --build <build> --target octave_package
#       makes <build>/mexplugins-<version>.tar.gz, the release's tarball, which
#       Octave's `pkg install` builds from our sources into .oct files with mkoctfile.
#
# add_mex_plugin() calls mex_register_plugin(); the top-level CMakeLists.txt calls
# mex_install_summary(), mex_install_contents() and mex_add_octave_package() once
# every plug-in is declared.

set(MEX_INSTALL_DIR "mex" CACHE STRING "Folder, under the install prefix, of the plug-ins")
# The title of the package and of Contents.m; the package's description lists the
# plug-ins with the summaries of their help files (_mex_package_text).
set(MEX_PACKAGE_TITLE "Compiled plug-ins for MATLAB and GNU Octave")

function(mex_register_plugin name)
  cmake_parse_arguments(P "" "HELP" "SOURCES;LIBS" ${ARGN})
  # A build may have made some flavours alone (`make demo` the .oct files): what
  # is missing is left out, and mex_install_summary's install step names it.
  foreach(flavour matlab oct)
    if(TARGET ${name}_${flavour})
      install(TARGETS ${name}_${flavour} LIBRARY DESTINATION ${MEX_INSTALL_DIR} OPTIONAL)
      set_property(GLOBAL APPEND PROPERTY MEX_INSTALLED_BINARIES $<TARGET_FILE:${name}_${flavour}>)
    endif()
  endforeach()
  if(MEX_HAVE_WINDOWS)
    install(FILES ${MEX_WINDOWS_DIR}/${name}.mexw64 DESTINATION ${MEX_INSTALL_DIR} OPTIONAL)
    set_property(GLOBAL APPEND PROPERTY MEX_INSTALLED_BINARIES ${MEX_WINDOWS_DIR}/${name}.mexw64)
  endif()
  install(FILES ${P_HELP} DESTINATION ${MEX_INSTALL_DIR})

  # Absolute paths of the entry point's and the kernels' sources, those of the
  # kernels' layer (base/) among them, for the package.
  set(sources)
  foreach(src ${P_SOURCES})
    get_filename_component(src ${src} ABSOLUTE)
    list(APPEND sources ${src})
  endforeach()
  foreach(lib ${P_LIBS} base)
    get_target_property(lib_sources ${lib} SOURCES)
    get_target_property(lib_dir ${lib} SOURCE_DIR)
    foreach(src ${lib_sources})
      get_filename_component(src ${src} ABSOLUTE BASE_DIR ${lib_dir})
      list(APPEND sources ${src})
    endforeach()
  endforeach()
  get_filename_component(help ${P_HELP} ABSOLUTE)
  set_property(GLOBAL PROPERTY MEX_PLUGIN_${name}_DEFUN ${CMAKE_CURRENT_BINARY_DIR}/${name}_oct.cc)
  set_property(GLOBAL PROPERTY MEX_PLUGIN_${name}_SOURCES ${sources})
  set_property(GLOBAL PROPERTY MEX_PLUGIN_${name}_HELP ${help})
endfunction()

# Says, at configure time and again when `cmake --install` runs, which flavours
# go into the install folder and why any is missing.
function(mex_install_summary)
  set(installed "${MEX_MATLAB_SUFFIX} (MATLAB)")
  set(missing)
  if(MEX_HAVE_OCTAVE)
    string(APPEND installed ", .oct (GNU Octave)")
  elseif(NOT MEX_BUILD_OCTAVE)
    list(APPEND missing ".oct (GNU Octave): turned off by -DMEX_BUILD_OCTAVE=OFF")
  else()
    mex_install_hint(hint octave)
    list(APPEND missing ".oct (GNU Octave): Octave not found (${hint})")
  endif()
  # The .mexw64 files are cross-built on Linux alone (cmake/WindowsBuild.cmake).
  if(MEX_HAVE_WINDOWS)
    string(APPEND installed ", .mexw64 (MATLAB on Windows)")
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    if(NOT MEX_BUILD_WINDOWS)
      list(APPEND missing ".mexw64 (MATLAB on Windows): turned off by -DMEX_BUILD_WINDOWS=OFF")
    else()
      mex_install_hint(hint mingw)
      list(APPEND missing
           ".mexw64 (MATLAB on Windows): MinGW-w64 not found (${hint})")
    endif()
  elseif(NOT WIN32)
    list(APPEND missing ".mexw64 (MATLAB on Windows): cross-built on Linux only")
  endif()
  set(lines "Installs into <prefix>/${MEX_INSTALL_DIR}: ${installed}, and the help files")
  foreach(line IN LISTS missing)
    list(APPEND lines "  not installed: ${line}")
  endforeach()
  foreach(line IN LISTS lines)
    message(STATUS "${line}")
    install(CODE "message(STATUS [[${line}]])")
  endforeach()
  # At install time: the plug-in files that the build has not made.
  get_property(binaries GLOBAL PROPERTY MEX_INSTALLED_BINARIES)
  set(script [=[
    set(absent)
    foreach(file IN ITEMS @binaries@)
      if(NOT EXISTS "${file}")
        get_filename_component(name "${file}" NAME)
        string(APPEND absent " ${name}")
      endif()
    endforeach()
    if(absent)
      message(STATUS "  not installed, not built yet:${absent} (cmake --build @CMAKE_BINARY_DIR@ builds them)")
    endif()]=])
  string(CONFIGURE "${script}" script @ONLY)
  install(CODE "${script}")
endfunction()

# The sources of the .oct flavour's host layer, relative to the source tree, as
# gateway/CMakeLists.txt lists them.
function(_mex_octave_host_sources out)
  get_property(sources GLOBAL PROPERTY MEX_OCTAVE_OCT_SOURCES)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Writes the package's src/Makefile: one mkoctfile rule per plug-in, building its
# .oct from its generated DEFUN_DLD (<name>_oct.cc), its entry point, its kernels
# and the .oct flavour's host layer (gateway/octave_oct). base/ and our
# gateway/common/mex.h are found through -iquote, ahead of Octave's own mex.h,
# which none of them includes.
function(_mex_package_makefile file plugins)
  set(mk "# Builds the plug-ins with mkoctfile; run by Octave's pkg install.\n")
  string(APPEND mk "MKOCTFILE ?= mkoctfile\n")
  list(JOIN MEX_ARITHMETIC_FLAGS " " arithmetic)
  string(APPEND mk "FLAGS := -O3 -std=c++17 ${arithmetic} -fvisibility=hidden -iquote base -iquote gateway/common -iquote gateway/octave_oct -iquote gateway/octave_common\n")
  # The installing machine's compiler says whether it targets 32-bit x86.
  list(JOIN MEX_X86_32_ARITHMETIC_FLAGS " " x86_32)
  string(APPEND mk "COMPILER_TARGET := $(shell $$($(MKOCTFILE) -p CXX) -dumpmachine)\n")
  string(APPEND mk "ifneq ($(filter i386-% i486-% i586-% i686-%,$(COMPILER_TARGET)),)\nFLAGS += ${x86_32}\nendif\n")
  # The .oct files export their Octave function alone: through the version script
  # on ELF systems, as the CMake build links them; Apple's and Windows' linkers take
  # no such script, and there the hidden visibility of the rest does the same.
  mex_version_script(link ${MEX_OCTFUNCTION_EXPORTS}.map)
  string(APPEND mk "UNAME ?= $(shell uname -s)\n")
  string(APPEND mk "ifeq ($(filter Darwin MINGW% MSYS% CYGWIN%,$(UNAME)),)\nLINK := ${link}\nendif\n")
  _mex_octave_host_sources(host_sources)
  set(host_objects)
  set(host_rules)
  foreach(src ${host_sources})
    get_filename_component(object ${src} NAME_WE)
    list(APPEND host_objects ${object}.o)
    string(APPEND host_rules "${object}.o: ${src}\n\t$(MKOCTFILE) -c $(FLAGS) -o $@ $<\n\n")
  endforeach()
  list(JOIN host_objects " " host_objects)
  string(APPEND mk "HOST := ${host_objects}\n\n")
  set(all)
  set(rules)
  foreach(name ${plugins})
    get_property(sources GLOBAL PROPERTY MEX_PLUGIN_${name}_SOURCES)
    set(rel)
    set(incs)
    foreach(src ${sources})
      file(RELATIVE_PATH r ${PROJECT_SOURCE_DIR} ${src})
      get_filename_component(d ${r} DIRECTORY)
      list(APPEND rel ${r})
      list(APPEND incs "-I${d}")
    endforeach()
    list(REMOVE_DUPLICATES incs)
    list(JOIN rel " " rel)
    list(JOIN incs " " incs)
    list(APPEND all ${name}.oct)
    string(APPEND rules "${name}.oct: ${name}_oct.cc ${rel} $(HOST)\n")
    string(APPEND rules "\t$(MKOCTFILE) $(FLAGS) ${incs} -o $@ ${name}_oct.cc ${rel} $(HOST) $(LINK)\n\n")
  endforeach()
  list(JOIN all " " all)
  string(APPEND mk "all: ${all}\n\n")
  string(APPEND mk "${host_rules}${rules}")
  string(APPEND mk "clean:\n\trm -f *.o *.oct\n\n.PHONY: all clean\n")
  file(WRITE ${file} "${mk}")
endfunction()

# The package's INDEX: the heading of packaging/octave/INDEX.in, then each
# category (add_mex_plugin's CATEGORY) with its plug-ins, in the build's order.
function(_mex_package_index file)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/octave/INDEX.in index)
  get_target_property(names mex_plugins MEX_NAMES)
  get_target_property(categories mex_plugins MEX_CATEGORIES)
  set(order ${categories})
  list(REMOVE_DUPLICATES order)
  foreach(category IN LISTS order)
    string(APPEND index "${category}\n")
    foreach(name category_of IN ZIP_LISTS names categories)
      if(category_of STREQUAL category)
        string(APPEND index " ${name}\n")
      endif()
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${index}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/packaging/octave/INDEX.in)
endfunction()

# Contents.m, the one line per plug-in that `help <folder>` lists, from the first
# line of each help file, and mexplugins.m, the same text that `help mexplugins`
# shows wherever the folder is (the package's is mexplugins-<version>), for the
# install folder, the package and the MATLAB archives; the self-test of each names
# every plug-in of the build.
function(mex_install_contents)
  get_target_property(plugins mex_plugins MEX_NAMES)
  set(width 0)
  foreach(name ${plugins})
    string(LENGTH ${name} length)
    if(length GREATER width)
      set(width ${length})
    endif()
  endforeach()
  set(MEX_CONTENTS_LINES)
  set(names)
  foreach(name ${plugins})
    get_property(help GLOBAL PROPERTY MEX_PLUGIN_${name}_HELP)
    mex_help_summary(${name} ${help} summary)
    string(LENGTH ${name} length)
    math(EXPR pad "${width} - ${length}")
    string(REPEAT " " ${pad} spaces)
    string(APPEND MEX_CONTENTS_LINES "%   ${name}${spaces} - ${summary}\n")
    list(APPEND names "\"${name}\"")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${help})
  endforeach()
  list(JOIN names ", " MEX_CONTENTS_NAMES)
  foreach(MEX_CONTENTS_FILE Contents ${PROJECT_NAME})
    configure_file(${PROJECT_SOURCE_DIR}/packaging/Contents.m.in
                   ${CMAKE_BINARY_DIR}/${MEX_CONTENTS_FILE}.m @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/${MEX_CONTENTS_FILE}.m DESTINATION ${MEX_INSTALL_DIR})
  endforeach()
endfunction()

# The package's Description (each plug-in with its help file's summary) and
# Categories (add_mex_plugin's CATEGORY, each once), for DESCRIPTION.
function(_mex_package_text)
  get_target_property(names mex_plugins MEX_NAMES)
  get_target_property(categories mex_plugins MEX_CATEGORIES)
  set(text "Compiled MEX plug-ins.")
  foreach(name IN LISTS names)
    get_property(help GLOBAL PROPERTY MEX_PLUGIN_${name}_HELP)
    mex_help_summary(${name} ${help} summary)
    string(APPEND text " ${name}: ${summary}")
  endforeach()
  list(REMOVE_DUPLICATES categories)
  list(JOIN categories ", " categories)
  set(MEX_PACKAGE_DESCRIPTION "${text} Built from source with mkoctfile." PARENT_SCOPE)
  set(MEX_PACKAGE_CATEGORIES "${categories}" PARENT_SCOPE)
endfunction()

# A target that the build cannot make without WHAT, which NEED installs (a build
# configured before it was there, as `make demo` configures): asked for, it fails
# with one line that says what to install, not make's "No rule to make target".
function(_mex_unavailable_target target what need)
  mex_install_hint(hint ${need})
  add_custom_target(${target}
    COMMAND ${CMAKE_COMMAND} -E echo
            "${target}: ${what} was not found when ${CMAKE_BINARY_DIR} was configured; ${hint}, then run cmake -S ${PROJECT_SOURCE_DIR} -B ${CMAKE_BINARY_DIR}"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endfunction()

# The Octave package, and where Octave is found its install tests.
function(mex_add_octave_package)
  if(MEX_HAVE_OCTAVE)
    _mex_add_install_tests()
  endif()
  _mex_add_package()
endfunction()

# cmake --install into a temporary prefix, then the plug-ins from that one folder.
function(_mex_add_install_tests)
  set(prefix ${CMAKE_BINARY_DIR}/install-test)
  add_test(NAME install_test
    COMMAND sh -c "rm -rf \"$1\" && \"$2\" --install \"$3\" --prefix \"$1\" >/dev/null && exec \"$4\" --norc --no-history --no-window-system \"$5\""
            install_test ${prefix} ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${MEX_OCTAVE_CLI}
            ${PROJECT_SOURCE_DIR}/tests/octave/install_test.m)
  set_tests_properties(install_test PROPERTIES LABELS octave TIMEOUT 300
    ENVIRONMENT "MEX_INSTALLED_DIR=${prefix}/${MEX_INSTALL_DIR};${MEX_PLUGINS_ENVIRONMENT};MEX_OCTAVE_TEST_LIB=${PROJECT_SOURCE_DIR}/tests/octave")
  # The same after a build of one plug-in's .oct alone, in a new build folder.
  get_target_property(plugins mex_plugins MEX_NAMES)
  list(GET plugins 0 first)
  list(GET plugins -1 last)
  add_test(NAME partial_install_test
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/octave/partial_install.sh ${CMAKE_COMMAND}
            ${PROJECT_SOURCE_DIR} ${first} ${last})
  set_tests_properties(partial_install_test PROPERTIES LABELS octave TIMEOUT 300)
endfunction()

# The package's tarball, made without Octave (a Mac that builds the MATLAB flavour
# alone makes the release too); its tests need Octave.
function(_mex_add_package)
  # The package's tarball is written as the release writes its archives, so that
  # it is the release's own, byte for byte (tools/package_tarball.py).
  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(NOT Python3_FOUND)
    mex_missing("Python 3" release "The Octave package and the release are not made.")
    _mex_unavailable_target(octave_package "Python 3" release)
    _mex_unavailable_target(release "Python 3" release)
    return()
  endif()
  get_target_property(plugins mex_plugins MEX_NAMES)
  _mex_package_text()
  set(stage ${CMAKE_BINARY_DIR}/package/mexplugins)
  set(tarball ${CMAKE_BINARY_DIR}/mexplugins-${PROJECT_VERSION}.tar.gz)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/octave/DESCRIPTION.in
                 ${CMAKE_BINARY_DIR}/package-files/DESCRIPTION @ONLY)
  _mex_package_makefile(${CMAKE_BINARY_DIR}/package-files/Makefile "${plugins}")
  _mex_package_index(${CMAKE_BINARY_DIR}/package-files/INDEX)

  # Everything the Makefile compiles: base/, the folders of the .oct flavour's host
  # layer (gateway/common, gateway/octave_oct) with its export list, each source's folder (sources
  # and headers, not tests) and the generated DEFUN_DLD files. The .oct files
  # carry the help texts; each help file goes into inst/ as <name>.cc-tst, where
  # `test <name>` and `pkg test` find its %! blocks: as a .m it would be a script
  # that shadows the .oct whenever its folder is the current one, as it is
  # while `pkg test` runs.
  set(copy_commands)
  _mex_octave_host_sources(host_sources)
  # common/ by name: its headers are included, whether or not a source lives there.
  set(dirs base gateway/common)
  foreach(src ${host_sources})
    get_filename_component(d ${src} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  set(depends)
  foreach(name ${plugins})
    get_property(sources GLOBAL PROPERTY MEX_PLUGIN_${name}_SOURCES)
    get_property(help GLOBAL PROPERTY MEX_PLUGIN_${name}_HELP)
    get_property(defun GLOBAL PROPERTY MEX_PLUGIN_${name}_DEFUN)
    list(APPEND depends ${sources} ${help} ${defun})
    foreach(src ${sources})
      file(RELATIVE_PATH r ${PROJECT_SOURCE_DIR} ${src})
      get_filename_component(d ${r} DIRECTORY)
      list(APPEND dirs ${d})
    endforeach()
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy ${defun} ${stage}/src/
                              COMMAND ${CMAKE_COMMAND} -E copy ${help} ${stage}/inst/${name}.cc-tst)
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(GLOB files ${PROJECT_SOURCE_DIR}/${d}/*.cpp ${PROJECT_SOURCE_DIR}/${d}/*.hpp
                    ${PROJECT_SOURCE_DIR}/${d}/*.h)
    list(APPEND depends ${files})
    list(APPEND copy_commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/src/${d}
      COMMAND ${CMAKE_COMMAND} -E copy ${files} ${stage}/src/${d}/)
  endforeach()
  list(APPEND copy_commands
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${MEX_OCTFUNCTION_EXPORTS}.map
            ${stage}/src/${MEX_OCTFUNCTION_EXPORTS}.map)
  list(APPEND depends ${PROJECT_SOURCE_DIR}/${MEX_OCTFUNCTION_EXPORTS}.map)

  add_custom_command(OUTPUT ${tarball}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/src ${stage}/inst
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/package-files/DESCRIPTION
            ${PROJECT_SOURCE_DIR}/packaging/octave/COPYING ${CMAKE_BINARY_DIR}/package-files/INDEX
            ${PROJECT_SOURCE_DIR}/NEWS ${stage}/
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/package-files/Makefile ${stage}/src/
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/Contents.m
            ${CMAKE_BINARY_DIR}/${PROJECT_NAME}.m ${stage}/src/
    ${copy_commands}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/package_tarball.py
            ${stage} ${tarball} ${MEX_RELEASE_DATE}
    DEPENDS ${depends} ${CMAKE_BINARY_DIR}/package-files/DESCRIPTION
            ${CMAKE_BINARY_DIR}/package-files/Makefile ${CMAKE_BINARY_DIR}/Contents.m
            ${CMAKE_BINARY_DIR}/${PROJECT_NAME}.m ${PROJECT_SOURCE_DIR}/tools/package_tarball.py
            ${PROJECT_SOURCE_DIR}/packaging/octave/COPYING ${PROJECT_SOURCE_DIR}/NEWS
            ${CMAKE_BINARY_DIR}/package-files/INDEX
    COMMENT "Octave package ${tarball}"
    VERBATIM)
  add_custom_target(octave_package ALL DEPENDS ${tarball})
  # The generated DEFUN_DLD files, not the .oct files built from them.
  add_dependencies(octave_package octave_functions)

  if(NOT MEX_HAVE_OCTAVE)
    return()
  endif()
  # Installs the package into a temporary package prefix and calls each plug-in.
  add_test(NAME octave_package_test
    COMMAND ${MEX_OCTAVE_CLI} --norc --no-history --no-window-system
            ${PROJECT_SOURCE_DIR}/tests/octave/package_test.m)
  set_tests_properties(octave_package_test PROPERTIES LABELS "octave;lifetime" TIMEOUT 900
    ENVIRONMENT "MEX_OCTAVE_PACKAGE=${tarball};${MEX_PLUGINS_ENVIRONMENT};MEX_OCTAVE_TEST_LIB=${PROJECT_SOURCE_DIR}/tests/octave")
  # The export flag that the package's Makefile picks on each platform (make -n).
  add_test(NAME octave_package_flags
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/octave/package_flags.sh ${stage}/src)
  set_tests_properties(octave_package_flags PROPERTIES LABELS octave TIMEOUT 60)
endfunction()
