// HtmlPage: a whole session as one self-contained HTML page, a heading, an
// inline SVG forest and the listing lines for every turn, then the final
// forest. The page loads nothing from anywhere else.
#pragma once

#include <string>
#include <vector>

#include "Forest.h"

struct Picture {
  Forest forest;
  std::vector<Change> changes;  // links changed since the picture before
  bool isFinal = false;
  bool hasPair = false;  // the pair this turn unifies, when it was read
  int first = 0;
  int second = 0;
  std::string groupsLine;  // the turn's listing lines; empty for the final
  std::string parentsLine;
};

// Each forest is <svg data-turn="k">, k counting from 1 for the first
// listing, and each node <g class="node" data-node="i" data-parent="p">.
std::string renderPage(const std::vector<Picture>& pictures, int nodes);
