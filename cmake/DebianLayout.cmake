# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the files staged for the Debian package, before it
# is built: what Debian asks of a game that a plain `cmake --install` does not do.
#   - The program goes to /usr/games. It still finds /usr/share/vantile and
#     /usr/lib/vantile from its own place (one folder up), as it does from bin/.
#   - The two fonts become links to the same files of fonts-comfortaa and fonts-open-sans
#     (the package depends on them), when the staged copy is byte for byte the packaged font,
#     and the copy of its licence goes (that package's copyright file holds it); otherwise
#     the copy stays.
#   - The program and the crash library lose their .comment section (the compiler's name),
#     as Debian's own builds strip it.
#   - A lintian override: the level files are data the game reads, not documents.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/bin/vantile")
  message(FATAL_ERROR "DebianLayout.cmake: ${root}/bin/vantile was not staged")
endif()
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/vantile" "${root}/games/vantile")
file(GLOB left "${root}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${root}/bin")
endif()

foreach(pair IN LISTS CPACK_VANTILE_FONT_LINKS)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 target)
  set(staged "${root}/share/vantile/fonts/${name}")
  if(NOT EXISTS "${staged}" OR NOT EXISTS "${target}")
    continue()
  endif()
  file(SHA256 "${staged}" ours)
  file(SHA256 "${target}" theirs)
  if(NOT ours STREQUAL theirs)
    message(STATUS "DebianLayout.cmake: fonts/${name} differs from ${target}; the copy stays")
    continue()
  endif()
  # A relative link, as Debian wants between two folders of /usr.
  file(RELATIVE_PATH link "${CPACK_PACKAGING_INSTALL_PREFIX}/share/vantile/fonts" "${target}")
  file(REMOVE "${staged}")
  file(CREATE_LINK "${link}" "${staged}" SYMBOLIC)
  string(REGEX REPLACE "\\.ttf$" ".LICENSE.txt" licence "${staged}")
  file(REMOVE "${licence}")
endforeach()

find_program(OBJCOPY objcopy REQUIRED)
foreach(binary games/vantile lib/vantile/libvantile-crash.so)
  execute_process(COMMAND ${OBJCOPY} --remove-section=.comment "${root}/${binary}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "DebianLayout.cmake: objcopy failed on ${binary}")
  endif()
endforeach()

file(WRITE "${root}/share/lintian/overrides/vantile"
  "# The level files (levels/level_NNN.txt) are the game's data, read by the program.\n"
  "vantile: package-contains-documentation-outside-usr-share-doc [usr/share/vantile/levels/*]\n")
