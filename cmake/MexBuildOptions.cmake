# The compile and link options of our own code, as INTERFACE targets that each
# target links (third-party code such as a GoogleTest built from source gets none):
#   mex_build_options    every target of ours: warnings, exact arithmetic, and the
#                        sanitizers with -DMEX_SANITIZE=ON or -DMEX_FUZZ=ON
#   mex_shipped_options  the shipped code alone (kernels, entry points, gateway):
#                        its stricter warnings (shadowing, conversions), and with -DMEX_FUZZ=ON libFuzzer's
#                        edge coverage
# MEX_ARITHMETIC_FLAGS is also what the Octave package's
# Makefile compiles with (cmake/MexPackaging.cmake).

set(MEX_WARNING_FLAGS -Wall -Wextra)
# Results are compared bit for bit: no contraction of a*b+c into FMA, ever.
set(MEX_ARITHMETIC_FLAGS -ffp-contract=off)
# 32-bit x86 computes in x87 registers with extra precision, whatever the flag above
# says; SSE2 arithmetic rounds each operation to double as every other processor does.
# The Octave package's Makefile adds them on such a machine itself.
set(MEX_X86_32_ARITHMETIC_FLAGS -msse2 -mfpmath=sse)
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|x86_64|AMD64)$")
  list(APPEND MEX_ARITHMETIC_FLAGS ${MEX_X86_32_ARITHMETIC_FLAGS})
endif()

# Fuzzing runs under the sanitizers too.
if(MEX_SANITIZE OR MEX_FUZZ)
  set(MEX_SANITIZED ON)
else()
  set(MEX_SANITIZED OFF)
endif()

if(MEX_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  mex_required("MEX_FUZZ needs clang with libFuzzer (-DCMAKE_CXX_COMPILER=clang++): clang"
               fuzz)
endif()

add_library(mex_build_options INTERFACE)
target_compile_options(mex_build_options INTERFACE ${MEX_WARNING_FLAGS} ${MEX_ARITHMETIC_FLAGS})
# No path of the source or build folder in what is built (object file names,
# __FILE__): two builds of one commit in different folders give the same bytes.
target_compile_options(mex_build_options INTERFACE
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
if(MEX_SANITIZED)
  target_compile_options(mex_build_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(mex_build_options INTERFACE -fsanitize=address,undefined)
endif()

# The shipped code also warns on shadowed names and on implicit conversions that
# can change a value or its sign (GCC's -Wconversion leaves the sign changes to
# -Wsign-conversion in C++). Tests are left out.
set(MEX_SHIPPED_WARNING_FLAGS -Wshadow -Wconversion -Wsign-conversion)

add_library(mex_shipped_options INTERFACE)
target_link_libraries(mex_shipped_options INTERFACE mex_build_options)
target_compile_options(mex_shipped_options INTERFACE ${MEX_SHIPPED_WARNING_FLAGS})
if(MEX_FUZZ)
  # Edge coverage alone: tracing the comparisons of a kernel (heap orders, costs)
  # took four fifths of the distance target's time.
  target_compile_options(mex_shipped_options INTERFACE
    -fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp)
endif()

# Fails the configure step when a target compiled from our sources links neither
# options target: it would lose the exact arithmetic and the sanitizers unnoticed.
function(mex_check_build_options)
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND dirs ${subdirs})
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${dir} ours)
    if(NOT ours)
      continue()  # third-party code built from source, such as GoogleTest
    endif()
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        get_target_property(libs ${target} LINK_LIBRARIES)
        if(NOT ("mex_build_options" IN_LIST libs OR "mex_shipped_options" IN_LIST libs))
          message(FATAL_ERROR "${target} (${dir}) links neither mex_build_options nor "
                              "mex_shipped_options (cmake/MexBuildOptions.cmake)")
        endif()
      endif()
    endforeach()
  endwhile()
endfunction()
