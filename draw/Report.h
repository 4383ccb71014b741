// SPDX-License-Identifier: MIT
// Report: how unionfind-draw tells its user what went wrong.
#pragma once

#include <string_view>

// Writes "unionfind-draw: message" to standard error, then ": " and the text
// of error when it is not 0, then a newline.
void report(std::string_view message, int error = 0);
