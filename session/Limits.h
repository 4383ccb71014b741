// SPDX-License-Identifier: MIT
// Limits: what the lesson draws at most, unless its front end is told
// otherwise, and what its reading of a line keeps.
#pragma once

#include <cstddef>

// The largest session drawn: unionfind-draw's default, and the web page's.
inline constexpr int kMaxDrawnNodes = 64;

// The largest lesson page unionfind-draw writes, unless told otherwise.
inline constexpr std::size_t kMaxPageBytes = std::size_t{256} << 20;

// What a line of the transcript keeps from its marker on: the longest
// listing of maxNodes nodes, and room for a prompt.
constexpr std::size_t lineLimit(int maxNodes) {
  return 1024 + 24 * static_cast<std::size_t>(maxNodes);
}
