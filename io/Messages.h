// SPDX-License-Identifier: MIT
// Messages: how the programs tell their user what went wrong, on standard
// error, one line each.
#pragma once

#include <string>
#include <string_view>

// Writes "program: message", then ": " and the text of error when it is not
// 0, then a newline, and flushes.
void reportError(std::string_view program, std::string_view message,
                 int error = 0);

// A file name, option or value for a message, quoted as coreutils' quote()
// does: in single quotes, a quote written '\'', and any byte that is not
// printable ASCII as $'\ooo' outside them, so that what a terminal shows is
// exactly what was given and nothing in it can drive the terminal.
std::string quote(std::string_view text);

// Whether quote() would write no byte of text as $'\ooo': all of it is
// printable UTF-8, with no control or invisible format character.
bool isPrintable(std::string_view text);
