# How every folder declares what it builds:
#
#   vantile_add_module(NAME <target> [SOURCES <file>...] [DEPS <target>...]
#                      [PRIVATE_DEPS <target>...] [DEFINES <definition>...])
#       A static library (an interface library when it has no sources). DEPS are part of its
#       interface (its public headers include theirs); PRIVATE_DEPS are used by its sources only.
#   vantile_add_program(NAME <target> SOURCES <file>... [DEPS <target>...] [DEFINES ...])
#       An executable: a tool, the game, a benchmark.
#   vantile_add_test(NAME <target> SOURCES <file>... [DEPS <target>...] [DEFINES ...]
#                    [ENV <VAR=value>...] [ASSETS])
#       A GoogleTest executable whose tests ctest runs one by one. ASSETS: the tests read the
#       generated assets, so the generator runs first.
#   vantile_tests_run(<target>...)
#       ctest runs these programs itself (an add_test(COMMAND <program>) of the folder, or a
#       script that uses what they build): vantile-tests builds them.
#
# vantile-tests builds what ctest needs and nothing more: every test and fuzz target (and what
# each depends on) and the programs named by vantile_tests_run(). The sanitizer builds of
# scripts/test build it instead of everything.
#
# Headers are included by their path from the repository root ("engine/core/Node.h"). A folder
# that declares targets is one unit for the include check (cmake/CheckIncludes.cmake), run by
# the build: a unit's files may include its own headers, the public headers of the modules its
# targets depend on (directly, or through a dependency's DEPS) and nothing else; the headers
# under a module's detail/ are its own, open only to it and to the tests that link it directly.
# vantile_finish_targets() (end of the top-level CMakeLists.txt) checks that every dependency
# exists and writes the check's manifest.
#
# The top-level folders are layers, lowest first (VANTILE_LAYERS): a target may depend on, and
# a file include, only what lives in its own layer or below, whatever DEPS say; a layer above
# is reached through a seam that the upper layer fills in. A folder declares only its own
# sources (or files it generates into its build folder), and a folder with targets is added
# by the folder that holds it: the configure step stops on either, naming the file.

set(VANTILE_LAYERS board engine platform profile services ui board_view play app tools bench fuzz
                   tests)

set(VANTILE_SANITIZER_DEFAULTS ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)

# The layer of a source folder (absolute): the index of its top-level folder in VANTILE_LAYERS.
function(_vantile_layer_of out dir)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  string(REGEX REPLACE "/.*" "" top "${rel}")
  list(FIND VANTILE_LAYERS "${top}" rank)
  if(rank LESS 0)
    message(FATAL_ERROR "${rel}/ declares targets, but its top-level folder ${top}/ is not "
                        "one of the layers (add it to VANTILE_LAYERS in cmake/Targets.cmake)")
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Stops the configure step when a target of this folder builds a file of another folder, or
# when this folder was added by a folder that does not hold it.
function(_vantile_check_place name)
  set(here ${CMAKE_CURRENT_SOURCE_DIR})
  file(RELATIVE_PATH here_rel ${PROJECT_SOURCE_DIR} ${here})
  get_directory_property(parent PARENT_DIRECTORY)
  if(parent AND NOT here MATCHES "^${parent}/")
    file(RELATIVE_PATH parent_rel ${PROJECT_SOURCE_DIR} ${parent})
    message(FATAL_ERROR "${here_rel}/ is added by ${parent_rel}/CMakeLists.txt: a folder is "
                        "added by the folder that holds it (${name})")
  endif()
  # The level editor's browser core (-DVANTILE_WEB_EDITOR=ON, tools/editor) is the one
  # configuration that picks standard-library-only sources out of folders whose own modules
  # link SDL, cairo or libplist; the native build, which every test runs, keeps the rule.
  if(VANTILE_WEB_EDITOR AND here_rel STREQUAL "tools/editor")
    return()
  endif()
  foreach(source ${ARGN})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${here} NORMALIZE OUTPUT_VARIABLE path)
    if(path MATCHES "^${here}/" OR path MATCHES "^${CMAKE_CURRENT_BINARY_DIR}/")
      continue()
    endif()
    file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${path})
    message(FATAL_ERROR "${name} (${here_rel}/) builds ${shown}, a source of another folder: "
                        "the folder that holds it declares it")
  endforeach()
endfunction()

function(_vantile_register name kind)
  set_property(GLOBAL APPEND PROPERTY VANTILE_TARGETS ${name})
  set_target_properties(${name} PROPERTIES
    VANTILE_KIND ${kind}
    VANTILE_UNIT ${CMAKE_CURRENT_SOURCE_DIR}
    VANTILE_PUBLIC_DEPS "${ARGV2}"
    VANTILE_PRIVATE_DEPS "${ARGV3}")
endfunction()

function(_vantile_executable_defaults name)
  if(VANTILE_ANY_SANITIZER)
    target_sources(${name} PRIVATE ${VANTILE_SANITIZER_DEFAULTS})
    set_source_files_properties(${VANTILE_SANITIZER_DEFAULTS} TARGET_DIRECTORY ${name}
      PROPERTIES INCLUDE_DIRECTORIES ${VANTILE_SANITIZER_GENERATED})
  endif()
endfunction()

function(vantile_tests_run)
  set_property(GLOBAL APPEND PROPERTY VANTILE_TEST_PROGRAMS ${ARGN})
endfunction()

function(vantile_add_module)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS;DEFINES")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_NAME)
    message(FATAL_ERROR "vantile_add_module: unexpected ${arg_UNPARSED_ARGUMENTS}")
  endif()
  _vantile_check_place(${arg_NAME} ${arg_SOURCES})
  if(arg_SOURCES)
    add_library(${arg_NAME} STATIC ${arg_SOURCES})
    target_include_directories(${arg_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_features(${arg_NAME} PUBLIC cxx_std_20)
    target_link_libraries(${arg_NAME} PUBLIC ${arg_DEPS} PRIVATE ${arg_PRIVATE_DEPS})
    target_compile_definitions(${arg_NAME} PRIVATE ${arg_DEFINES})
  else()
    if(arg_PRIVATE_DEPS OR arg_DEFINES)
      message(FATAL_ERROR "vantile_add_module(${arg_NAME}): a module without sources has "
                          "no private side")
    endif()
    add_library(${arg_NAME} INTERFACE)
    target_include_directories(${arg_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_compile_features(${arg_NAME} INTERFACE cxx_std_20)
    target_link_libraries(${arg_NAME} INTERFACE ${arg_DEPS})
  endif()
  _vantile_register(${arg_NAME} module "${arg_DEPS}" "${arg_PRIVATE_DEPS}")
endfunction()

function(vantile_add_program)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "SOURCES;DEPS;DEFINES")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_NAME OR NOT arg_SOURCES)
    message(FATAL_ERROR "vantile_add_program: needs NAME and SOURCES (${arg_UNPARSED_ARGUMENTS})")
  endif()
  _vantile_check_place(${arg_NAME} ${arg_SOURCES})
  add_executable(${arg_NAME} ${arg_SOURCES})
  target_include_directories(${arg_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${arg_NAME} PRIVATE ${arg_DEPS})
  target_compile_definitions(${arg_NAME} PRIVATE ${arg_DEFINES})
  _vantile_executable_defaults(${arg_NAME})
  _vantile_register(${arg_NAME} program "" "${arg_DEPS}")
endfunction()

function(vantile_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "ASSETS;SERIAL" "NAME;LOCK" "SOURCES;DEPS;DEFINES;ENV")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_NAME OR NOT arg_SOURCES)
    message(FATAL_ERROR "vantile_add_test: needs NAME and SOURCES (${arg_UNPARSED_ARGUMENTS})")
  endif()
  _vantile_check_place(${arg_NAME} ${arg_SOURCES})
  add_executable(${arg_NAME} ${arg_SOURCES})
  target_include_directories(${arg_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${arg_NAME} PRIVATE ${arg_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${arg_NAME} PRIVATE ${arg_DEFINES})
  _vantile_executable_defaults(${arg_NAME})
  if(arg_ASSETS)
    add_dependencies(${arg_NAME} vantile-assets)
  endif()
  # LOCK: a resource the tests of this binary hold one at a time (ctest runs no two of them,
  # nor any other test naming the same lock, at once). SERIAL: each of them runs alone.
  set(extra)
  if(arg_LOCK)
    list(APPEND extra RESOURCE_LOCK ${arg_LOCK})
  endif()
  if(arg_SERIAL)
    list(APPEND extra RUN_SERIAL TRUE)
  endif()
  if(arg_ENV)
    gtest_discover_tests(${arg_NAME} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${arg_ENV}" ${extra})
  elseif(extra)
    gtest_discover_tests(${arg_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ${extra})
  else()
    gtest_discover_tests(${arg_NAME} DISCOVERY_TIMEOUT 60)
  endif()
  _vantile_register(${arg_NAME} test "" "${arg_DEPS}")
endfunction()

# The dependencies a target's files may see: its own, and the public ones of those, onwards.
function(_vantile_visible_deps out name)
  get_target_property(pub ${name} VANTILE_PUBLIC_DEPS)
  get_target_property(priv ${name} VANTILE_PRIVATE_DEPS)
  set(seen)
  set(queue ${pub} ${priv})
  while(queue)
    list(POP_FRONT queue dep)
    if(dep IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(kind ${dep} VANTILE_KIND)
    if(kind STREQUAL "module")
      get_target_property(next ${dep} VANTILE_PUBLIC_DEPS)
      list(APPEND queue ${next})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(vantile_finish_targets)
  get_property(targets GLOBAL PROPERTY VANTILE_TARGETS)
  set(units)
  foreach(name ${targets})
    get_target_property(pub ${name} VANTILE_PUBLIC_DEPS)
    get_target_property(priv ${name} VANTILE_PRIVATE_DEPS)
    get_target_property(unit ${name} VANTILE_UNIT)
    _vantile_layer_of(layer ${unit})
    foreach(dep ${pub} ${priv})
      if(NOT TARGET ${dep})
        message(FATAL_ERROR "${name} depends on ${dep}, which no folder defines")
      endif()
      get_target_property(dep_unit ${dep} VANTILE_UNIT)
      if(NOT dep_unit)
        continue()  # an outside library
      endif()
      _vantile_layer_of(dep_layer ${dep_unit})
      if(dep_layer GREATER layer)
        list(GET VANTILE_LAYERS ${layer} own_top)
        list(GET VANTILE_LAYERS ${dep_layer} dep_top)
        message(FATAL_ERROR "${name} (${own_top}/) depends on ${dep} (${dep_top}/), a layer "
                            "above it: give ${own_top}/ a seam that ${dep_top}/ fills in")
      endif()
    endforeach()
    file(RELATIVE_PATH unit ${PROJECT_SOURCE_DIR} ${unit})
    list(APPEND units ${unit})
    list(APPEND "targets_of_${unit}" ${name})
  endforeach()
  list(REMOVE_DUPLICATES units)

  # Per unit: the units whose public headers it may include, and those whose detail/ it may.
  set(manifest "# Written by vantile_finish_targets() (cmake/Targets.cmake); read by CheckIncludes.cmake.\n")
  string(APPEND manifest "set(VANTILE_UNITS \"${units}\")\n")
  foreach(unit ${units})
    set(sees)
    set(internals)
    foreach(name ${targets_of_${unit}})
      _vantile_visible_deps(visible ${name})
      get_target_property(kind ${name} VANTILE_KIND)
      foreach(dep ${visible})
        get_target_property(dep_unit ${dep} VANTILE_UNIT)
        if(NOT dep_unit)
          continue()  # an outside library
        endif()
        file(RELATIVE_PATH dep_unit ${PROJECT_SOURCE_DIR} ${dep_unit})
        list(APPEND sees ${dep_unit})
      endforeach()
      if(kind STREQUAL "test")
        # A test may look into the internals of the modules it links itself.
        get_target_property(direct ${name} VANTILE_PRIVATE_DEPS)
        foreach(dep ${direct})
          get_target_property(dep_unit ${dep} VANTILE_UNIT)
          if(dep_unit)
            file(RELATIVE_PATH dep_unit ${PROJECT_SOURCE_DIR} ${dep_unit})
            list(APPEND internals ${dep_unit})
          endif()
        endforeach()
      endif()
    endforeach()
    if(sees)
      list(REMOVE_DUPLICATES sees)
    endif()
    if(internals)
      list(REMOVE_DUPLICATES internals)
    endif()
    _vantile_layer_of(layer ${PROJECT_SOURCE_DIR}/${unit})
    string(APPEND manifest "set(\"VANTILE_LAYER_${unit}\" ${layer})\n")
    string(APPEND manifest "set(\"VANTILE_TARGETS_${unit}\" \"${targets_of_${unit}}\")\n")
    string(APPEND manifest "set(\"VANTILE_SEES_${unit}\" \"${sees}\")\n")
    string(APPEND manifest "set(\"VANTILE_INTERNALS_${unit}\" \"${internals}\")\n")
  endforeach()
  set(manifest_file ${PROJECT_BINARY_DIR}/include_check_manifest.cmake)
  file(CONFIGURE OUTPUT ${manifest_file} CONTENT "${manifest}" @ONLY)

  add_custom_target(vantile-tests)
  foreach(name ${targets})
    get_target_property(kind ${name} VANTILE_KIND)
    if(kind STREQUAL "test")
      add_dependencies(vantile-tests ${name})
    endif()
  endforeach()
  get_property(programs GLOBAL PROPERTY VANTILE_TEST_PROGRAMS)
  if(programs)
    add_dependencies(vantile-tests ${programs})
  endif()

  add_custom_target(vantile-include-check ALL
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DMANIFEST=${manifest_file}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking that every folder includes only the headers it may"
    VERBATIM)
endfunction()
