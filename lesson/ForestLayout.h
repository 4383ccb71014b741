// SPDX-License-Identifier: MIT
// ForestLayout: where the nodes of a drawing go. Every node of depth d
// stands on the level of depth d, below every shallower level, and no
// link passes through a circle other than its two ends. Within a tree,
// leaves stand side by side and a parent is centred over its children;
// the gap below a level grows with its widest fan of links, so each link
// leaves its parent and meets its child steeply enough to clear their
// neighbours. Trees go left to right in rows no wider than kMaxRow (a tree
// wider than that has a row of its own, and its figure scrolls), every
// root of a row on one level; one-node groups come after the trees.
#pragma once

#include <vector>

#include "Forest.h"

// Sizes in CSS pixels, which the page shows unscaled. The page gives them
// to its style sheet (--node-radius, --layout-slot and the rest), so that
// the stage's script lays out by the same numbers.
inline constexpr double kRadius = 9;  // a circle 18 px across
inline constexpr double kSlot = 24;   // between neighbouring nodes of a level
inline constexpr double kLevel = 46;  // the least gap from a level to the next
inline constexpr double kTop = 24;    // room above a root for its size
inline constexpr double kSizeLabel = kRadius + 8;  // a root's size, above it
inline constexpr double kMargin = 12;
inline constexpr double kRowGap = 14;
// A link must pass a circle's neighbour, kSlot along its level, at least
// this far from its centre.
inline constexpr double kClearance = kRadius * 1.25;
inline constexpr double kMaxRow =
    1060;  // fits a 1200 px window beside the margins
// The parent array's cells a row, under the stage and in the report.
inline constexpr double kArrayRow = 16;

struct Layout {
  std::vector<double> x, y;  // of each node's centre
  std::vector<char> drawn;   // whether the node is drawn at all
  double width = 0, height = 0;
};

// Lays out the trees of forest whose roots are given, in that order.
Layout layOut(const Forest& forest, const std::vector<int>& roots);
