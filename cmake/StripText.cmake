# SPDX-License-Identifier: MIT
# strip_text(VAR FILE): reads FILE into VAR without what is there for its
# readers alone, so that a page carries less: a script's whole-line //
# comments (in .js and .html), a style sheet's /* */ comments (in .css and
# .html), a page's <!-- --> comments, and their indentation. Other files,
# such as the code listing, are kept as they are.
function(strip_text var file)
  file(READ "${file}" text)
  if(file MATCHES "\\.(js|html)$")
    string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" text "${text}")
  endif()
  if(file MATCHES "\\.(css|html)$")
    string(REGEX REPLACE "/\\*[^*]*\\*/" "" text "${text}")
  endif()
  if(file MATCHES "\\.html$")
    string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" text "${text}")
  endif()
  if(file MATCHES "\\.(js|css|html)$")
    string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
