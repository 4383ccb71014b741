// SPDX-License-Identifier: MIT
// TextDrawing: a forest as indented trees drawn with box-drawing characters,
// or ASCII, each root with its group size and each changed link marked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Forest.h"
#include "TextSink.h"

// The deepest level drawn with its full indent. A node deeper than this is
// drawn with "… " and the indent of its last kMaxIndent levels, and its
// depth after its number, so that a line stays short however deep the tree.
inline constexpr int kMaxIndent = 16;

// How a text drawing is written: with colour, roots are bold and marks
// coloured with ANSI escapes; in ASCII, for a locale whose character set is
// not UTF-8, its lines and arrows are "|-- ", "`-- ", "|   ", "<-" and "->",
// as tree(1) draws them, rather than box-drawing characters and arrows.
struct TextStyle {
  bool colour = false;
  bool ascii = false;
};

// Writes the drawing to output: a heading line, then every tree, roots
// ascending and children ascending beneath their parent, each line indented
// by two spaces and ended by '\n'. The nodes in marked have a '*' after
// their number. buffer holds the text on its way and is reused
// from one drawing to the next; it grows to about 64 KiB, and the time taken
// is linear in the bytes written.
void drawText(std::string_view heading, const Forest& forest,
              const std::vector<Change>& changes,
              const std::vector<int>& marked, const TextStyle& style,
              std::string& buffer, TextSink& output);
