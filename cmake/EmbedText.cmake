# SPDX-License-Identifier: MIT
# Run as a script: writes OUT, a C++ source that defines each NAME of NAMES
# as a const char* holding the text of the file given as NAME_FILE, so that
# a style sheet or script lives in a file of its own, read and checked as
# what it is, and is still built into the program. Its comments are for its
# readers: a script's whole-line // comments and a style sheet's /* */ ones
# are left out, as is the indentation, so that a page carries less.
set(source "// Generated from ${NAMES}: edit those files instead.\n#include \"${HEADER}\"\n")
foreach(name ${NAMES})
  file(READ "${${name}_FILE}" text)
  if("${${name}_FILE}" MATCHES "\\.js$")
    string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" text "${text}")
  elseif("${${name}_FILE}" MATCHES "\\.css$")
    string(REGEX REPLACE "/\\*[^*]*\\*/" "" text "${text}")
  endif()
  string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
  string(APPEND source "const char* const ${name} = R\"embedded(${text})embedded\";\n")
endforeach()
file(WRITE "${OUT}.new" "${source}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
