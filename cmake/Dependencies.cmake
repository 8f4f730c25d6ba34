# Every outside library, tool and font the build and its tests need, found once here so that
# the imported targets are visible to every folder. Nothing is optional: a missing piece stops
# the configure with the Debian package that provides it (./scripts/setup installs them all
# from scripts/packages/*.txt), instead of quietly building less and skipping tests.

function(_vantile_missing what package)
  message(FATAL_ERROR "${what} not found: install the Debian package ${package} "
                      "(./scripts/setup installs every package the build needs)")
endfunction()

# vantile_require_package(<find_package name> DEBIAN <package> [COMPONENTS ...])
macro(vantile_require_package name)
  cmake_parse_arguments(_vantile_req "" "DEBIAN" "COMPONENTS" ${ARGN})
  if(_vantile_req_COMPONENTS)
    find_package(${name} QUIET COMPONENTS ${_vantile_req_COMPONENTS})
  else()
    find_package(${name} QUIET)
  endif()
  if(NOT ${name}_FOUND)
    _vantile_missing("${name}" ${_vantile_req_DEBIAN})
  endif()
endmacro()

# vantile_require_pkgconfig(<prefix> <pkg-config module> DEBIAN <package>): PkgConfig::<prefix>.
macro(vantile_require_pkgconfig prefix module)
  cmake_parse_arguments(_vantile_req "" "DEBIAN" "" ${ARGN})
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
  if(NOT ${prefix}_FOUND)
    _vantile_missing("${module} (pkg-config)" ${_vantile_req_DEBIAN})
  endif()
endmacro()

# vantile_require_program(<variable> <program> DEBIAN <package>)
macro(vantile_require_program var program)
  cmake_parse_arguments(_vantile_req "" "DEBIAN" "" ${ARGN})
  find_program(${var} ${program})
  if(NOT ${var})
    _vantile_missing("the program ${program}" ${_vantile_req_DEBIAN})
  endif()
endmacro()

# vantile_require_file(<variable> <absolute path> DEBIAN <package>)
macro(vantile_require_file var path)
  cmake_parse_arguments(_vantile_req "" "DEBIAN" "" ${ARGN})
  if(NOT EXISTS ${path})
    _vantile_missing("${path}" ${_vantile_req_DEBIAN})
  endif()
  set(${var} ${path})
endmacro()

# Toolchain and test frameworks.
vantile_require_package(Threads DEBIAN libc6-dev)
vantile_require_package(PkgConfig DEBIAN pkg-config)
vantile_require_package(GTest DEBIAN libgtest-dev)
vantile_require_package(benchmark DEBIAN libbenchmark-dev)
vantile_require_package(Python3 COMPONENTS Interpreter DEBIAN python3)

# Libraries.
vantile_require_pkgconfig(PLIST libplist-2.0 DEBIAN libplist-dev)
vantile_require_pkgconfig(MD libmd DEBIAN libmd-dev)
vantile_require_pkgconfig(CAIRO cairo DEBIAN libcairo2-dev)
vantile_require_pkgconfig(PIXMAN pixman-1 DEBIAN libpixman-1-dev)
vantile_require_pkgconfig(FREETYPE freetype2 DEBIAN libfreetype-dev)
vantile_require_package(JPEG DEBIAN libjpeg-dev)
vantile_require_package(RapidJSON DEBIAN rapidjson-dev)
vantile_require_package(SDL2 DEBIAN libsdl2-dev)
vantile_require_package(SDL2_image DEBIAN libsdl2-image-dev)
vantile_require_package(SDL2_ttf DEBIAN libsdl2-ttf-dev)
vantile_require_package(SDL2_mixer DEBIAN libsdl2-mixer-dev)

# Tools the art generator and the tests run.
vantile_require_program(VANTILE_SOX sox DEBIAN sox)
vantile_require_program(VANTILE_LAME lame DEBIAN lame)

# Fonts: the art generator's two faces and their licences, and the engine's fallback face.
vantile_require_file(VANTILE_FONT_DISPLAY /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
                     DEBIAN fonts-comfortaa)
vantile_require_file(VANTILE_FONT_DISPLAY_LICENCE /usr/share/doc/fonts-comfortaa/copyright
                     DEBIAN fonts-comfortaa)
vantile_require_file(VANTILE_FONT_SECOND /usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf
                     DEBIAN fonts-open-sans)
vantile_require_file(VANTILE_FONT_SECOND_LICENCE /usr/share/doc/fonts-open-sans/copyright
                     DEBIAN fonts-open-sans)
vantile_require_file(VANTILE_FONT_FALLBACK /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                     DEBIAN fonts-dejavu-core)
