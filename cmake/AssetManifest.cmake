# cmake -DFOLDER=<generated assets> -P AssetManifest.cmake
# Writes FOLDER/assets.manifest: "<size in bytes> <name>" for every generated file the game
# reads, sorted by name, so that the program can tell a picture that was cut short or lost
# (app/Assets.h). The file is only rewritten when its content changes.
if(NOT FOLDER OR NOT IS_DIRECTORY "${FOLDER}")
  message(FATAL_ERROR "AssetManifest.cmake: FOLDER (${FOLDER}) is not a folder")
endif()
file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/*")
list(SORT names)
set(text "")
foreach(name ${names})
  # The generator's own notes and stamp, and the manifest itself, are not game files.
  if(name MATCHES "^artgen/" OR name MATCHES "(^|/)\\." OR name STREQUAL "assets.manifest")
    continue()
  endif()
  file(SIZE "${FOLDER}/${name}" size)
  string(APPEND text "${size} ${name}\n")
endforeach()
set(manifest "${FOLDER}/assets.manifest")
set(old "")
if(EXISTS "${manifest}")
  file(READ "${manifest}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${manifest}.new" "${text}")
  file(RENAME "${manifest}.new" "${manifest}")
endif()
