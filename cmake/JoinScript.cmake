# SPDX-License-Identifier: MIT
# Run as a script: writes OUT, the script PARTS (a list of files, in order)
# joined in one strict function scope, so that a script lives in files of
# one idea each and the page still carries one script that leaks no name.
set(script "(function () {\n\"use strict\";\n")
foreach(part ${PARTS})
  file(READ "${part}" text)
  string(APPEND script "${text}")
endforeach()
string(APPEND script "})();\n")
file(WRITE "${OUT}.new" "${script}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
