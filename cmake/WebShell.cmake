# SPDX-License-Identifier: MIT
# Run as a script: writes OUT, the web page: the shell IN with the script
# PARTS (a list of files, in order) in place of @WEB_PAGE_PARTS@, the
# tour's chapters TOUR, the lesson page's script LESSON_SCRIPT and its
# style sheet LESSON_STYLE each in place of its name between @s, all
# without their comments and indentation (see StripText.cmake), and the
# engine ENGINE, as it is, in place of
# {{{ SCRIPT }}}. The parts are files of their own, one idea each, in the
# one scope the shell gives them.
cmake_minimum_required(VERSION 3.25)  # run alone, with -P: today's policies
include("${CMAKE_CURRENT_LIST_DIR}/StripText.cmake")
# A script put in the page ends at its first closing tag, wherever that is:
# none of what is put in may hold one.
function(check_script text file)
  string(TOLOWER "${text}" lower)
  if(lower MATCHES "</script")
    message(FATAL_ERROR "${file} holds a closing script tag; write <\\/script> in its strings")
  endif()
endfunction()
strip_text(shell "${IN}")
set(script "")
foreach(part ${PARTS})
  strip_text(text "${part}")
  check_script("${text}" "${part}")
  string(APPEND script "${text}")
endforeach()
string(REPLACE "@WEB_PAGE_PARTS@" "${script}" shell "${shell}")
foreach(name TOUR LESSON_SCRIPT LESSON_STYLE)
  strip_text(text "${${name}}")
  check_script("${text}" "${${name}}")
  string(REPLACE "@${name}@" "${text}" shell "${shell}")
endforeach()
file(READ "${ENGINE}" engine)
string(REPLACE "{{{ SCRIPT }}}" "<script>\n${engine}\n</script>" shell "${shell}")
file(WRITE "${OUT}" "${shell}")
