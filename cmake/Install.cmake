# What `cmake --install` puts in place: the programs and their man pages, and
# the class as a library with a CMake package and a pkg-config file. CPack
# turns the same set into a Debian package (`make package`).
include(CMakePackageConfigHelpers)

if(UNIONFIND_PROGRAMS)
  install(TARGETS unionfind-program unionfind-trace unionfind-draw
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/man1/unionfind.1 man/man1/unionfind-trace.1 man/man1/unionfind-draw.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The web edition, when make web has built it beside this build.
set(UNIONFIND_WEB_PAGE "${PROJECT_SOURCE_DIR}/build/web/unionfind.html" CACHE FILEPATH
    "The web edition's page, installed when it exists")
if(UNIONFIND_PROGRAMS)
  install(FILES ${UNIONFIND_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/unionfind OPTIONAL)
endif()

install(TARGETS unionfind EXPORT unionfindTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES UnionFind.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/unionfind)

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/unionfind)
install(EXPORT unionfindTargets NAMESPACE unionfind:: DESTINATION ${config_dir})
configure_package_config_file(cmake/unionfindConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/unionfindConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/unionfindConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/unionfindConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/unionfindConfigVersion.cmake
        DESTINATION ${config_dir})

# The pkg-config file finds the prefix from its own place, so a staged or
# relocated install works too.
file(RELATIVE_PATH pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(cmake/unionfind.pc.in ${CMAKE_CURRENT_BINARY_DIR}/unionfind.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/unionfind.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(PROJECT_IS_TOP_LEVEL)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME unionfind)
  set(CPACK_PACKAGE_VENDOR "The unionfind developers")
  set(CPACK_PACKAGE_CONTACT "unionfind developers <unionfind@example.invalid>")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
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
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  include(CPack)
endif()
