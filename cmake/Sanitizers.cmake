# Sanitizer and fuzzing builds (one at a time):
#
#   VANTILE_SANITIZE=ON         AddressSanitizer (with its leak checker) and
#                               UndefinedBehaviorSanitizer; any finding stops the program, so that
#                               the test that caused it fails.
#   VANTILE_SANITIZE_THREAD=ON  ThreadSanitizer, for the tests of the threaded parts.
#   VANTILE_FUZZ=ON             clang only: everything is compiled for libFuzzer's coverage
#                               feedback with the address and undefined-behaviour sanitizers, and
#                               fuzz/ links its targets with libFuzzer's driver (scripts/fuzz).
#
# Every program and test of these builds links cmake/SanitizerDefaults.cpp, which gives the
# sanitizers their settings and the leak checker its suppressions.

option(VANTILE_SANITIZE_THREAD "Build with the thread sanitizer" OFF)
option(VANTILE_FUZZ "Build the fuzz targets on libFuzzer (clang)" OFF)

if((VANTILE_SANITIZE AND VANTILE_SANITIZE_THREAD) OR (VANTILE_FUZZ AND VANTILE_SANITIZE_THREAD))
  message(FATAL_ERROR "VANTILE_SANITIZE_THREAD cannot be combined with VANTILE_SANITIZE or "
                      "VANTILE_FUZZ: the thread sanitizer runs alone")
endif()
if(VANTILE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VANTILE_FUZZ needs clang (libFuzzer): configure with "
                      "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ (Debian packages "
                      "clang and libclang-rt-dev, ./scripts/setup installs them)")
endif()

set(VANTILE_ANY_SANITIZER OFF)
if(VANTILE_SANITIZE OR VANTILE_FUZZ)
  set(VANTILE_ANY_SANITIZER ON)
  # float-cast-overflow is part of clang's "undefined" but must be named for gcc: a real beyond
  # the int range converted to an int is undefined, and file readers meet such numbers.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The one exemption: RapidJSON's headers add zero to a null pointer on the first parse and
    # write of a document (its empty internal stack), which clang reports as pointer overflow.
    # Only that check, and only code defined in those headers (cmake/sanitizer-ignorelist.txt).
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/sanitizer-ignorelist.txt)
  endif()
endif()
if(VANTILE_FUZZ)
  # Coverage feedback in every library; fuzz/ adds -fsanitize=fuzzer to its own targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_compile_definitions(VANTILE_FUZZING=1)
endif()
if(VANTILE_SANITIZE_THREAD)
  set(VANTILE_ANY_SANITIZER ON)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The leak checker's suppressions, from the committed list, as a C string for SanitizerDefaults.cpp.
set(_vantile_lsan_list ${CMAKE_CURRENT_LIST_DIR}/lsan-suppressions.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_vantile_lsan_list})
file(STRINGS ${_vantile_lsan_list} _vantile_lsan_lines REGEX "^[a-z_]+:")
set(_vantile_lsan_text "// Written by cmake/Sanitizers.cmake from cmake/lsan-suppressions.txt.\n")
foreach(line ${_vantile_lsan_lines})
  string(APPEND _vantile_lsan_text "\"${line}\\n\"\n")
endforeach()
set(VANTILE_SANITIZER_GENERATED ${CMAKE_BINARY_DIR}/generated/sanitizers)
file(CONFIGURE OUTPUT ${VANTILE_SANITIZER_GENERATED}/LsanSuppressions.inc
     CONTENT "${_vantile_lsan_text}")
