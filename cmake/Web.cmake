# The browser build: the same tree compiled by emscripten (emcmake cmake, scripts/web), with
# only the folders the game is made of (no tests, tools, benchmarks or fuzzers) and the
# libraries of scripts/web-deps' sysroot in place of the system's.
#
#   VANTILE_WEB_SYSROOT    the sysroot scripts/web-deps built (required)
#   VANTILE_NATIVE_ASSETS  the native build's generated_assets folder (art, sounds, fonts),
#                          packed into the page's data file with the authored assets/
#
# The game reads its files from /game/assets and /game/generated in the page's virtual file
# system, and writes its data folder at /data (kept in IndexedDB by the page).

if(NOT VANTILE_WEB_SYSROOT OR NOT EXISTS "${VANTILE_WEB_SYSROOT}/.complete")
  message(FATAL_ERROR "VANTILE_WEB_SYSROOT (${VANTILE_WEB_SYSROOT}) is not a sysroot "
                      "scripts/web-deps built: run scripts/web-deps")
endif()
if(NOT VANTILE_NATIVE_ASSETS OR NOT EXISTS "${VANTILE_NATIVE_ASSETS}/assets.manifest")
  message(FATAL_ERROR "VANTILE_NATIVE_ASSETS (${VANTILE_NATIVE_ASSETS}) has no generated "
                      "assets: build the native target vantile-assets first (scripts/web does)")
endif()

set(VANTILE_SOURCE_ASSETS_DIR ${CMAKE_SOURCE_DIR}/assets)
set(VANTILE_ASSETS_DIR /game/assets)
set(VANTILE_GENERATED_ASSETS_DIR /game/generated)
set(VANTILE_WEB_DIR ${CMAKE_BINARY_DIR}/site)

# Header-only RapidJSON: the system's copy, seen through a folder of its own so that no other
# system header gets in front of emscripten's.
set(_vantile_web_include ${CMAKE_BINARY_DIR}/web-include)
if(NOT EXISTS ${_vantile_web_include}/rapidjson/document.h)
  if(NOT EXISTS /usr/include/rapidjson/document.h)
    message(FATAL_ERROR "RapidJSON not found: install the Debian package rapidjson-dev")
  endif()
  file(COPY /usr/include/rapidjson DESTINATION ${_vantile_web_include})
endif()
include_directories(SYSTEM ${_vantile_web_include})

# Threads: the advertising and remote-configuration stand-ins run on their own threads, so the
# page runs with shared memory (served with the cross-origin isolation headers, README).
add_compile_options(-pthread -Wno-ambiguous-reversed-operator)
add_link_options(-pthread)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

set(_root ${VANTILE_WEB_SYSROOT})
function(_vantile_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS;INCLUDES;LINK")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS};${arg_LINK}")
endfunction()
_vantile_web_library(SDL2::SDL2 LIBS ${_root}/lib/libSDL2.a
  INCLUDES ${_root}/include/SDL2 ${_root}/include)
_vantile_web_library(SDL2_image::SDL2_image LIBS ${_root}/lib/libSDL2_image.a
  INCLUDES ${_root}/include/SDL2 LINK SDL2::SDL2)
_vantile_web_library(SDL2_ttf::SDL2_ttf LIBS ${_root}/lib/libSDL2_ttf.a ${_root}/lib/libfreetype.a
  INCLUDES ${_root}/include/SDL2 LINK SDL2::SDL2)
# By the path of its file: emcc turns -lSDL2_mixer into its download-only port.
_vantile_web_library(SDL2_mixer::SDL2_mixer LIBS ${_root}/lib/libSDL2_mixer.a
  INCLUDES ${_root}/include/SDL2 LINK SDL2::SDL2)
_vantile_web_library(PkgConfig::PLIST LIBS ${_root}/lib/libplist-2.0.a INCLUDES ${_root}/include)
_vantile_web_library(PkgConfig::MD LIBS ${_root}/lib/libmd.a INCLUDES ${_root}/include)
_vantile_web_library(PkgConfig::PIXMAN LIBS ${_root}/lib/libpixman-1.a
  INCLUDES ${_root}/include/pixman-1)

# Generated assets are the native build's: this build has no art generator.
add_custom_target(vantile-assets)

enable_testing()
include(cmake/Subfolders.cmake)
include(cmake/Targets.cmake)
foreach(folder engine platform board profile services ui board_view play app)
  add_subdirectory(${folder})
endforeach()
vantile_finish_targets()
