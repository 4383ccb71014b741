// SPDX-License-Identifier: MIT
// ForestLayout: where the nodes of a drawing go. Every node of depth d
// stands on the level of depth d, below every shallower level. Within a
// tree, leaves stand side by side and a parent is centred over its
// children; a tree too wide for a row has each depth's nodes in order
// instead, wrapped inside a band of that depth. Trees go left to right in
// rows no wider than kMaxRow, never split, every root of a row on one
// level; one-node groups come after the trees, closer together.
#pragma once

#include <vector>

#include "Forest.h"

// Sizes in CSS pixels, which the page shows unscaled up to kMaxRow wide.
// A circle 18 px across; the style sheet's --node-radius is given this.
inline constexpr double kRadius = 9;
inline constexpr double kMaxRow =
    1060;  // fits a 1200 px window beside the margins

// A wrapped depth of a tree: the rectangle its nodes stand in.
struct Band {
  int depth;
  double x, y, width, height;
};

struct Layout {
  std::vector<double> x, y;  // of each node's centre
  std::vector<char> drawn;   // whether the node is drawn at all
  std::vector<Band> bands;
  double width = 0, height = 0;
};

// Lays out the trees of forest whose roots are given, in that order.
Layout layOut(const Forest& forest, const std::vector<int>& roots);
