// SPDX-License-Identifier: MIT
// Report: how unionfind-draw tells its user what went wrong.
#pragma once

#include <string_view>

// What every message of unionfind-draw starts with.
inline constexpr std::string_view kMessagePrefix = "unionfind-draw: ";

// Writes "unionfind-draw: message" to standard error, then ": " and the text
// of error when it is not 0, then a newline.
void report(std::string_view message, int error = 0);
