# Run by CPack (CPACK_POST_BUILD_SCRIPTS) on the Debian package it built. CPack gives every
# package with a library below /usr/lib a postinst and a postrm that run ldconfig. Ours,
# lib/vantile/libvantile-crash.so, is private: the program opens it by its full path, and the
# loader's cache never lists that folder. The package is rebuilt without those two scripts
# (it has no other maintainer script), with the same files and control data.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND ${DPKG_DEB} --raw-extract "${deb}" "${tree}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "DebianScripts.cmake: dpkg-deb --raw-extract ${deb} failed")
  endif()
  foreach(script postinst postrm)
    set(file "${tree}/DEBIAN/${script}")
    if(EXISTS "${file}")
      file(READ "${file}" text)
      # Only CPack's own script, which does nothing but call ldconfig, is taken out.
      string(REGEX REPLACE "#[^\n]*\n|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|ldconfig|fi|[ \t\n]"
             "" rest "${text}")
      if(NOT rest STREQUAL "")
        message(FATAL_ERROR "DebianScripts.cmake: ${script} does more than ldconfig:\n${text}")
      endif()
      file(REMOVE "${file}")
    endif()
  endforeach()
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zxz --build "${tree}" "${deb}"
                  OUTPUT_QUIET RESULT_VARIABLE rc)
  file(REMOVE_RECURSE "${tree}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "DebianScripts.cmake: dpkg-deb --build ${deb} failed")
  endif()
endforeach()
