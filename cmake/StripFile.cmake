# SPDX-License-Identifier: MIT
# Run as a script: writes OUT, the file IN without its comments and
# indentation (see StripText.cmake).
include("${CMAKE_CURRENT_LIST_DIR}/StripText.cmake")
strip_text(text "${IN}")
file(WRITE "${OUT}" "${text}")
