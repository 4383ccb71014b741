# SPDX-License-Identifier: MIT
# Run at install time: installs the web edition's page from web_dir when
# that build exists and has nothing left to do, so that a stale page is
# never installed; otherwise says why it is left out and how to build it.
if(EXISTS "${web_dir}/unionfind.html" AND EXISTS "${web_dir}/CMakeCache.txt")
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${web_dir}" -- -n
                  OUTPUT_VARIABLE plan ERROR_QUIET RESULT_VARIABLE failed)
  if(failed EQUAL 0 AND plan MATCHES "no work to do")
    file(INSTALL "${web_dir}/unionfind.html"
         DESTINATION "${CMAKE_INSTALL_PREFIX}/${web_destination}")
    return()
  endif()
  message(STATUS "Not installing the web edition: ${web_dir} is out of date; make web brings it up to date")
  return()
endif()
message(STATUS "Not installing the web edition: it is not built; make web builds it")
