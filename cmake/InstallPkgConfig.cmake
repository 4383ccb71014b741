# SPDX-License-Identifier: MIT
# Run at install time: writes unionfind.pc for the prefix it is installed
# to. Under the system prefixes its paths are plain ${prefix}-based ones,
# which pkg-config leaves out of the flags it prints; under any other, the
# file finds the prefix from its own place, so that a staged or relocated
# install works too.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
  set(pc_prefix "${CMAKE_INSTALL_PREFIX}")
else()
  set(pc_prefix "\${pcfiledir}/${pc_to_prefix}")
endif()
# Made in a folder of this destination's own: installs to other places may
# run at the same time.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(pc_file "${pc_folder}/${destination}/unionfind.pc")
configure_file("${pc_template}" "${pc_file}" @ONLY)
file(INSTALL "${pc_file}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${pc_libdir}/pkgconfig")
