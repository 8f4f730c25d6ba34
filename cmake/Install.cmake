# Installing the game and packaging it for Debian.
#
#   cmake --install build --prefix P     P/bin/vantile, P/lib/vantile/libvantile-crash.so,
#                                        P/share/vantile/ (levels, config.plist, lang.plist and
#                                        the generated art, sounds and fonts),
#                                        P/share/applications/vantile.desktop,
#                                        P/share/icons/hicolor/<size>/apps/vantile.png
#   cpack -G DEB --config build/CPackConfig.cmake
#                                        vantile_<version>_<arch>.deb, installing under /usr
#
# The installed program finds share/vantile from its own path (app/Assets.h) and the crash
# library in lib/vantile (app/CrashReporting.h): no environment variable is needed, and the
# prefix can be moved as a whole.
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

# The Debian package. Its library dependencies come from dpkg-shlibdeps (dpkg-dev); the
# engine's fallback font is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantile)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual tile-matching puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Travel up a scrolling space map of numbered levels, each a \
board of coloured pieces, power-ups and blockers with a move limit and goals to collect.")
set(CPACK_PACKAGE_CONTACT "vantile developers <games@vantile.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
