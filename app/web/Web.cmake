# The game for the browser (cmake/Web.cmake): the program is the page's WebAssembly,
# written with its data package and the page itself into the site folder:
#   index.html, vantile-page.js (ours), vantile.js, vantile.wasm, vantile.data (emcc's)
vantile_add_program(NAME vantile
  SOURCES web/WebMain.cpp
  DEPS app_core
  DEFINES VANTILE_VERSION="${PROJECT_VERSION}")
set_target_properties(vantile PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VANTILE_WEB_DIR})

# The game's files in one data package, preloaded by the page with a progress bar: the
# authored assets and the native build's generated art, sounds and fonts (not the art
# generator's own notes).
target_link_options(vantile PRIVATE
  -sENVIRONMENT=web,worker
  -sPTHREAD_POOL_SIZE=8
  -Wno-pthreads-mem-growth
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  # SDL's audio resumes the page's audio context at the first tap or key through these; a
  # self-built SDL does not ask for them (emcc's port would). A file, for the dollar signs.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,getValue,stringToUTF8"
  "SHELL:--preload-file ${VANTILE_SOURCE_ASSETS_DIR}@/game/assets"
  "SHELL:--preload-file ${VANTILE_NATIVE_ASSETS}@/game/generated"
  "SHELL:--exclude-file '*/artgen*'"
  "SHELL:--exclude-file '*/.*'")
set_property(TARGET vantile APPEND PROPERTY LINK_DEPENDS
  ${VANTILE_NATIVE_ASSETS}/assets.manifest ${VANTILE_SOURCE_ASSETS_DIR}/config.plist
  ${VANTILE_SOURCE_ASSETS_DIR}/lang.plist)

# The page itself, copied whenever it changes.
set(_vantile_page_files index.html vantile-page.js)
set(_vantile_page_outputs)
foreach(file ${_vantile_page_files})
  add_custom_command(OUTPUT ${VANTILE_WEB_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/${file} ${VANTILE_WEB_DIR}/${file}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${file}
    VERBATIM)
  list(APPEND _vantile_page_outputs ${VANTILE_WEB_DIR}/${file})
endforeach()
add_custom_target(vantile-page DEPENDS ${_vantile_page_outputs})
add_dependencies(vantile vantile-page)
