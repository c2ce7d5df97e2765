# The Debian package: `cpack -G DEB` in the build tree writes
# pocket-quenvale_VERSION_ARCH.deb there, with what the "reader" component
# installs (the reader, its manual page, its desktop entry, its icons) and the
# package's own copyright file and changelog. The version is the project's; the
# architecture is dpkg's; the dependencies are computed from the reader by
# dpkg-shlibdeps.
#
# lintian reports no error and no warning on it (the copyright file names the
# year the project began; the sources state no licence, which it says). The notes
# of `lintian -I --pedantic`, kept:
#   binary-has-unneeded-section .comment: cpack strips with plain strip, which
#     keeps the compilers' version notes (a few hundred bytes).
#   hardening-no-bindnow, hardening-no-fortify-functions: the reader is built
#     with the project's own flags, the same as every build and test runs.

set(PQV_PACKAGE_SUMMARY "reader for the Quenvale board site in a terminal")
set(PQV_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PQV_PACKAGE_NAME})

# pqv_package_description(OUT): the README's first paragraph (the one that says
# what the program is), its lines joined and wrapped again at 79 columns for the
# control file's extended description.
function(pqv_package_description out)
  file(READ ${CMAKE_SOURCE_DIR}/README.md readme)
  if(NOT readme MATCHES "\n(Pocket Quenvale is [^\n]+(\n[^\n]+)*)\n\n")
    message(FATAL_ERROR "README.md has no paragraph beginning \"Pocket Quenvale is\"")
  endif()
  string(REPLACE "\n" " " paragraph "${CMAKE_MATCH_1}")
  string(REPLACE ";" "\\;" paragraph "${paragraph}")
  string(REPLACE " " ";" words "${paragraph}")
  set(text "")
  set(line "")
  foreach(word IN LISTS words)
    if(line STREQUAL "")
      set(line "${word}")
    else()
      string(LENGTH "${line} ${word}" length)
      if(length GREATER 79)
        string(APPEND text "${line}\n")
        set(line "${word}")
      else()
        string(APPEND line " ${word}")
      endif()
    endif()
  endforeach()
  string(APPEND text "${line}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The changelog and the copyright file; the manual page and the changelog are
# compressed with gzip -9n, as Debian wants (no name, no time stamp inside).
find_program(PQV_GZIP gzip REQUIRED)
set(PQV_PACKAGE_FILES ${CMAKE_BINARY_DIR}/debian)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${PQV_PACKAGE_FILES}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/copyright.in ${PQV_PACKAGE_FILES}/copyright @ONLY)
set(PQV_COMPRESSED)
foreach(file ${PQV_PACKAGE_FILES}/changelog ${CMAKE_BINARY_DIR}/doc/pocket-quenvale.1)
  add_custom_command(
    OUTPUT ${file}.gz
    COMMAND ${PQV_GZIP} -9nkf ${file}
    DEPENDS ${file}
    COMMENT "Compressing ${file}"
    VERBATIM)
  list(APPEND PQV_COMPRESSED ${file}.gz)
endforeach()
add_custom_target(pqv_package_files ALL DEPENDS ${PQV_COMPRESSED})

install(FILES ${CMAKE_BINARY_DIR}/doc/pocket-quenvale.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT reader)
install(FILES ${PQV_PACKAGE_FILES}/changelog.gz ${PQV_PACKAGE_FILES}/copyright
  DESTINATION ${PQV_PACKAGE_DOC_DIR} COMPONENT reader)

# CPack: the reader component only, into one package.
set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};reader;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME ${PQV_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PQV_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PQV_PACKAGE_SUMMARY})
pqv_package_description(CPACK_PACKAGE_DESCRIPTION)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PQV_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The descriptions of the terminals Debian keeps apart (kitty, alacritty, foot, PuTTY).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ncurses-term")
include(CPack)
