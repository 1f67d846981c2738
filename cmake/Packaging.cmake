# Installation and the Debian package.
#
#   cmake --install build --prefix P   P/bin/zuvu, P/bin/zuvu-list, P/include/zuvu/*.h,
#                                      P/share/man/man1/*.1.gz, P/share/doc/zuvu/{copyright,examples}
#   (cd build && cpack -G DEB)         build/zuvu_<version>_<arch>.deb, the same files under /usr
#
# Everything a user gets is in the component "zuvu"; the Debian changelog, which only a package
# wants, is in "debian", left out of a plain install. The package takes exactly these two
# components, so an install rule added elsewhere for the build's own use stays out of it.

include(GNUInstallDirs)

install(TARGETS zuvu zuvu-list zuvu-pc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT zuvu)
set(ZUVU_PAGES zuvu.1 zuvu-list.1 zuvu-pc.1)
if(TARGET zuvu-dap)
  install(TARGETS zuvu-dap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT zuvu)
  list(APPEND ZUVU_PAGES zuvu-dap.1)
endif()

# The header for writers of external programs.
if(EXISTS ${CMAKE_SOURCE_DIR}/include/zuvu)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/zuvu DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
          COMPONENT zuvu FILES_MATCHING PATTERN "*.h")
endif()

# Manual pages, compressed as Debian policy asks; -n keeps name and time out of the .gz, so the
# same source gives the same bytes.
find_program(ZUVU_GZIP gzip)
foreach(page IN LISTS ZUVU_PAGES)
  set(source ${CMAKE_SOURCE_DIR}/man/${page})
  if(ZUVU_GZIP)
    set(packed ${CMAKE_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${packed}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                       COMMAND ${ZUVU_GZIP} -9nc ${source} > ${packed}
                       DEPENDS ${source} VERBATIM)
    list(APPEND ZUVU_MAN_PAGES ${packed})
  else()
    list(APPEND ZUVU_MAN_PAGES ${source})
  endif()
endforeach()
add_custom_target(zuvu_man_pages ALL DEPENDS ${ZUVU_MAN_PAGES})
install(FILES ${ZUVU_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT zuvu)

# The examples as sources to read, run and copy; their build rules belong to this tree only.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        COMPONENT zuvu
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        PATTERN CMakeLists.txt EXCLUDE PATTERN "*.o" EXCLUDE PATTERN ".*" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT zuvu)

set(ZUVU_MAINTAINER "Zuvu developers <zuvu@example.org>"
    CACHE STRING "Maintainer of the Debian package: name <address>")
set(changelog ${CMAKE_BINARY_DIR}/debian/changelog)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${changelog} @ONLY)
if(ZUVU_GZIP)
  add_custom_command(OUTPUT ${changelog}.gz COMMAND ${ZUVU_GZIP} -9nc ${changelog} > ${changelog}.gz
                     DEPENDS ${changelog} VERBATIM)
  add_custom_target(zuvu_changelog ALL DEPENDS ${changelog}.gz)
  install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian
          EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME zuvu)
set(CPACK_PACKAGE_VENDOR "Zuvu developers")
set(CPACK_PACKAGE_CONTACT "${ZUVU_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pascal p-code interpreter with a source-level debugger")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Zuvu runs Extended ISO Pascal programs compiled to textual p-code files\n"
    "(.pcd) on a 16-bit stack machine and lets the user step through the\n"
    "Pascal source on a text terminal: step line by line, bypass calls, set\n"
    "break points and run to them, or open a shell prompt. Pascal files are\n"
    "bound to command-line arguments; external procedures run as child\n"
    "programs written against the header zuvu/external.h.\n"
    "\n"
    "The package also holds zuvu-list, which prints what a p-code file\n"
    "assembles to, and example programs.")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};zuvu;zuvu;/;${CMAKE_BINARY_DIR};zuvu;debian;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR TGZ)
find_program(ZUVU_DPKG dpkg)
if(ZUVU_DPKG)
  set(CPACK_GENERATOR DEB)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZUVU_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The binaries need the C library only (the C++ runtime is linked in); dpkg-shlibdeps finds its
# version.
find_program(ZUVU_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZUVU_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34)")
endif()
# Packed relocations need a C library that reads them (GLIBC_ABI_DT_RELR, 2.36), which
# dpkg-shlibdeps misses: it goes by the symbols the binaries use, and that version has none.
if(ZUVU_HAVE_RELR)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.36)")
endif()

include(CPack)
