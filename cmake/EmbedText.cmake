# SPDX-License-Identifier: MIT
# Run as a script: writes OUT, a C++ source that defines each NAME of NAMES
# as a const char* holding the text of the file given as NAME_FILE, so that
# a style sheet or script lives in a file of its own, read and checked as
# what it is, and is still built into the program, without its comments.
include("${CMAKE_CURRENT_LIST_DIR}/StripText.cmake")
set(source "// Generated from ${NAMES}: edit those files instead.\n#include \"${HEADER}\"\n")
foreach(name ${NAMES})
  strip_text(text "${${name}_FILE}")
  string(APPEND source "const char* const ${name} = R\"embedded(${text})embedded\";\n")
endforeach()
file(WRITE "${OUT}.new" "${source}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
