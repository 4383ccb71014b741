# SPDX-License-Identifier: MIT
# Run as a script: writes OUT, the page shell IN with the script PARTS (a
# list of files, in order) put in place of @WEB_PAGE_PARTS@ and the tour's
# chapters, TOUR, in place of @WEB_TOUR@, all without
# their comments and indentation (see StripText.cmake). The parts are files
# of their own, one idea each, and share the one scope the shell gives them.
include("${CMAKE_CURRENT_LIST_DIR}/StripText.cmake")
strip_text(shell "${IN}")
set(script "")
foreach(part ${PARTS})
  strip_text(text "${part}")
  string(APPEND script "${text}")
endforeach()
string(REPLACE "@WEB_PAGE_PARTS@" "${script}" shell "${shell}")
strip_text(tour "${TOUR}")
string(REPLACE "@WEB_TOUR@" "${tour}" shell "${shell}")
file(WRITE "${OUT}" "${shell}")
