# Installing the game and packaging it for Debian.
#
#   cmake --install build --prefix P     P/bin/vantile, P/lib/vantile/libvantile-crash.so,
#                                        P/share/vantile/ (levels, config.plist, lang.plist and
#                                        the generated art, sounds and fonts),
#                                        P/share/applications/vantile.desktop,
#                                        P/share/icons/hicolor/<size>/apps/vantile.png,
#                                        P/share/metainfo/invalid.vantile.vantile.metainfo.xml,
#                                        P/share/man/man6/vantile.6.gz,
#                                        P/share/doc/vantile/{copyright,changelog.gz}
#   cpack -G DEB --config build/CPackConfig.cmake
#                                        vantile_<version>_<arch>.deb, installing under /usr,
#                                        the program in /usr/games (cmake/DebianLayout.cmake)
#
# The installed program finds share/vantile from its own path, one folder up from bin/ or
# games/ (app/Assets.h), and the crash library in lib/vantile (app/CrashReporting.h): no
# environment variable is needed, and the prefix can be moved as a whole.
include(GNUInstallDirs)

set(VANTILE_ICON_SIZES 48 64 128 256)
set(VANTILE_ICON_FRAME obj_01.png)  # the ringed red planet piece
set(VANTILE_ICONS_DIR ${CMAKE_BINARY_DIR}/icons)

# The size of every generated file, for the program's start-up check (app/Assets.h). Rewritten
# only when something changed; cheap enough to run on every build.
add_custom_target(vantile-asset-manifest ALL
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${VANTILE_GENERATED_ASSETS_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/AssetManifest.cmake
  COMMENT "Listing the generated assets"
  VERBATIM)
add_dependencies(vantile-asset-manifest vantile-assets)
add_dependencies(vantile vantile-asset-manifest)

# The desktop icon at each size, cut from the generated board pieces.
set(icon_commands)
foreach(size ${VANTILE_ICON_SIZES})
  list(APPEND icon_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTILE_ICONS_DIR}/${size}x${size}
    COMMAND vantile-icon ${VANTILE_GENERATED_ASSETS_DIR}/items/items.plist ${VANTILE_ICON_FRAME}
            ${size} ${VANTILE_ICONS_DIR}/${size}x${size}/vantile.png)
endforeach()
add_custom_target(vantile-icons ALL ${icon_commands}
  COMMENT "Drawing the desktop icon"
  VERBATIM)
add_dependencies(vantile-icons vantile-icon vantile-assets)

# The manual page and the changelog, compressed as Debian keeps them.
set(VANTILE_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(VANTILE_MANUAL_PAGE ${PROJECT_SOURCE_DIR}/docs/vantile.6)
set(VANTILE_CHANGELOG ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
set(VANTILE_METAINFO_NAME invalid.vantile.vantile.metainfo.xml)  # the AppStream id, .metainfo.xml
add_custom_command(OUTPUT ${VANTILE_PACKAGING_DIR}/vantile.6.gz ${VANTILE_PACKAGING_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTILE_PACKAGING_DIR}
  COMMAND ${CMAKE_COMMAND} -DIN=${VANTILE_MANUAL_PAGE} -DOUT=${VANTILE_PACKAGING_DIR}/vantile.6.gz
          -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${VANTILE_CHANGELOG} -DOUT=${VANTILE_PACKAGING_DIR}/changelog.gz
          -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  DEPENDS ${VANTILE_MANUAL_PAGE} ${VANTILE_CHANGELOG} ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(vantile-packaging-docs ALL
  DEPENDS ${VANTILE_PACKAGING_DIR}/vantile.6.gz ${VANTILE_PACKAGING_DIR}/changelog.gz)

# Symbols bound at load time and the relocations read-only after it, as Debian builds
# programs (lintian's hardening checks).
target_link_options(vantile PRIVATE LINKER:-z,relro,-z,now)
target_link_options(vantile-crash PRIVATE LINKER:-z,relro,-z,now)

set(VANTILE_INSTALL_SHARE ${CMAKE_INSTALL_DATADIR}/vantile)
install(TARGETS vantile RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vantile-crash LIBRARY DESTINATION lib/vantile)
install(DIRECTORY ${VANTILE_ASSETS_DIR}/levels DESTINATION ${VANTILE_INSTALL_SHARE}
  FILES_MATCHING PATTERN "level_*.txt")
install(FILES ${VANTILE_ASSETS_DIR}/config.plist ${VANTILE_ASSETS_DIR}/lang.plist
  DESTINATION ${VANTILE_INSTALL_SHARE})
install(DIRECTORY ${VANTILE_GENERATED_ASSETS_DIR}/ DESTINATION ${VANTILE_INSTALL_SHARE}
  PATTERN artgen EXCLUDE
  PATTERN ".*" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/vantile.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${VANTILE_ICON_SIZES})
  install(FILES ${VANTILE_ICONS_DIR}/${size}x${size}/vantile.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/cmake/vantile.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${VANTILE_METAINFO_NAME})
install(FILES ${VANTILE_PACKAGING_DIR}/vantile.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${VANTILE_PACKAGING_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. Its library dependencies come from dpkg-shlibdeps (dpkg-dev); the
# fonts are named by hand: the engine's fallback face, and the two faces of the game, which
# the package links to instead of carrying copies (cmake/DebianLayout.cmake). The version
# is the project's, a native package's (no Debian revision), so the changelog is
# changelog.gz; its newest entry, and the metainfo's newest release, name this version
# (tests/packaging checks both).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantile)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual tile-matching puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Travel up a scrolling space map of numbered levels, each a 9 by 9
board of coloured pieces, power-ups and blockers with a move limit and goals
to collect. Swap two neighbouring pieces to line up three or more of a
colour; longer lines and corners make power-ups that fire in chains. A won
level gives up to three stars and opens the next one. Lives, four boosters,
a daily wheel and gift, badges and seven languages come along the way.
.
It plays in a window with the mouse or the keyboard, and headless for
scripts, screenshots and replays.")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianLayout.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianScripts.cmake)
set(CPACK_VANTILE_FONT_LINKS
  "dimbo.ttf=${VANTILE_FONT_DISPLAY}" "Aire.ttf=${VANTILE_FONT_SECOND}")
set(CPACK_PACKAGE_CONTACT "vantile developers <games@vantile.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-comfortaa, fonts-open-sans")
include(CPack)
