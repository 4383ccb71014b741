# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place: the programs and their man pages, the
# web edition's page when it is built, and the class as a library with a
# CMake package and a pkg-config file, with the licence and changelog. CPack
# turns the same set into a Debian package (`make package`).
include(CMakePackageConfigHelpers)

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/unionfind)

if(UNIONFIND_PROGRAMS)
  install(TARGETS unionfind-program unionfind-trace unionfind-draw
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Manual pages go in compressed, as man reads them and Debian wants them.
  set(man_pages "")
  foreach(page unionfind unionfind-trace unionfind-draw)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
      COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/man/man1/${page}.1 > ${compressed}
      DEPENDS ${PROJECT_SOURCE_DIR}/man/man1/${page}.1 VERBATIM)
    list(APPEND man_pages ${compressed})
  endforeach()
  add_custom_target(unionfind_man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # The web edition is built by its own preset (make web), in the folder
  # beside this build's, as the presets lay them out wherever the builds lie.
  # Its page goes in when that build is there and current; otherwise the
  # install says so.
  cmake_path(GET PROJECT_BINARY_DIR PARENT_PATH builds)
  set(UNIONFIND_WEB_DIR "${builds}/web" CACHE PATH
      "Build folder of the web edition, whose page is installed when current")
  install(CODE "set(web_dir \"${UNIONFIND_WEB_DIR}\")
    set(web_destination \"${CMAKE_INSTALL_DATADIR}/unionfind\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallWebPage.cmake\")")
endif()

install(TARGETS unionfind EXPORT unionfindTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/unionfind DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The library's manual page, compressed as man reads it.
set(library_page ${CMAKE_CURRENT_BINARY_DIR}/man/UnionFind.3.gz)
add_custom_command(OUTPUT ${library_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/man/man3/UnionFind.3 > ${library_page}
  DEPENDS ${PROJECT_SOURCE_DIR}/man/man3/UnionFind.3 VERBATIM)
add_custom_target(unionfind_library_page ALL DEPENDS ${library_page})
install(FILES ${library_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/unionfind)
install(EXPORT unionfindTargets NAMESPACE unionfind:: DESTINATION ${config_dir})
configure_package_config_file(cmake/unionfindConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/unionfindConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/unionfindConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/unionfindConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/unionfindConfigVersion.cmake
        DESTINATION ${config_dir})

# The pkg-config file is made as it is installed, for the prefix it lands in.
file(RELATIVE_PATH pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
install(CODE "set(pc_template \"${PROJECT_SOURCE_DIR}/cmake/unionfind.pc.in\")
  set(pc_folder \"${CMAKE_CURRENT_BINARY_DIR}/pkgconfig\")
  set(pc_to_prefix \"${pc_to_prefix}\")
  set(pc_libdir \"${CMAKE_INSTALL_LIBDIR}\")
  set(pc_includedir \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(pc_version \"${PROJECT_VERSION}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallPkgConfig.cmake\")")

# The licence, machine-readable as Debian has it, and the changelog.
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(unionfind_changelog ALL DEPENDS ${changelog})
install(FILES packaging/copyright ${changelog} DESTINATION ${doc_dir})

if(PROJECT_IS_TOP_LEVEL)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME unionfind)
  set(CPACK_PACKAGE_VENDOR "The unionfind developers")
  set(CPACK_PACKAGE_CONTACT "unionfind developers <unionfind@example.invalid>")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
      "interactive union-find demonstration and a reusable disjoint-set class")
  set(CPACK_PACKAGE_DESCRIPTION
      "unionfind holds a dialogue that merges nodes by size with full path
compression and lists the groups and parents every turn; unionfind-trace
narrates every find and union, and unionfind-draw draws the forest of a
session as text or as an HTML page. The UnionFind class comes as a static
library with a CMake package and a pkg-config file.")
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  include(CPack)
endif()
