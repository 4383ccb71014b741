// SPDX-License-Identifier: MIT
#include "ForestLayout.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double kSlot = 24;     // between neighbouring nodes
constexpr double kLevel = 46;    // from a parent's level down to its children's
constexpr double kWrapRow = 30;  // between the rows of a wrapped band
constexpr double kTop = 24;      // room above a root for its size
constexpr double kMargin = 12;
constexpr double kRowGap = 14;

// The nodes of one tree in pre-order, children ascending, with depths.
struct Tree {
  std::vector<int> order;
  std::vector<int> depth;  // parallel to order
  int deepest = 0;
};

Tree walk(const Children& children, int root) {
  Tree tree;
  std::vector<std::pair<int, int>> stack{{root, 0}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    tree.order.push_back(node);
    tree.depth.push_back(depth);
    tree.deepest = std::max(tree.deepest, depth);
    const auto kids = children.of(node);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      stack.push_back({*it, depth + 1});
  }
  return tree;
}

// Places a tree with its leaves side by side, relative to its top left;
// returns its width, which may pass kMaxRow.
double placeTidy(const Tree& tree, const Children& children, Layout& layout) {
  double next = 0;
  bool first = true;
  for (std::size_t i = 0; i < tree.order.size(); ++i) {
    const int node = tree.order[i];
    layout.y[node] = tree.depth[i] * kLevel;
    if (!children.of(node).empty()) continue;
    if (!first) next += kSlot;
    first = false;
    layout.x[node] = next;
  }
  for (auto it = tree.order.rbegin(); it != tree.order.rend(); ++it) {
    const auto kids = children.of(*it);
    if (!kids.empty())
      layout.x[*it] = (layout.x[kids.front()] + layout.x[kids.back()]) / 2;
  }
  return next + 2 * kRadius + kSlot;
}

// Places a tree depth by depth, each depth's nodes in pre-order, wrapped
// at the row's width inside a band of that depth; returns the tree's
// height.
double placeBanded(const Tree& tree, Layout& layout, std::vector<Band>& bands) {
  const int perRow = static_cast<int>((kMaxRow - 2 * kRadius) / kSlot);
  std::vector<std::vector<int>> byDepth(static_cast<std::size_t>(tree.deepest) +
                                        1);
  for (std::size_t i = 0; i < tree.order.size(); ++i)
    byDepth[static_cast<std::size_t>(tree.depth[i])].push_back(tree.order[i]);
  double top = 0;
  for (std::size_t depth = 0; depth < byDepth.size(); ++depth) {
    const auto& nodes = byDepth[depth];
    const int rows = (static_cast<int>(nodes.size()) + perRow - 1) / perRow;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      layout.x[nodes[i]] =
          static_cast<double>(static_cast<int>(i) % perRow) * kSlot;
      layout.y[nodes[i]] =
          top + static_cast<double>(static_cast<int>(i) / perRow) * kWrapRow;
    }
    const double height = (rows - 1) * kWrapRow;
    if (rows > 1) bands.push_back({static_cast<int>(depth), 0, top, 0, height});
    top += height + kLevel;
  }
  return top - kLevel;
}

}  // namespace

Layout layOut(const Forest& forest, const std::vector<int>& roots) {
  const int n = forest.nodes();
  const Children children = forest.children();
  Layout layout;
  layout.x.assign(static_cast<std::size_t>(n), 0);
  layout.y.assign(static_cast<std::size_t>(n), 0);
  layout.drawn.assign(static_cast<std::size_t>(n), 0);
  double rowX = 0, rowY = 0, rowHeight = 0;
  auto place = [&](double width, double height) {
    if (rowX > 0 && rowX + width > kMaxRow) {
      rowY += rowHeight + kRowGap;
      rowX = 0;
      rowHeight = 0;
    }
    const double left = rowX;
    rowX += width;
    rowHeight = std::max(rowHeight, height);
    layout.width = std::max(layout.width, rowX);
    return left;
  };
  std::vector<int> singles;
  for (int root : roots) {
    if (children.of(root).empty()) {
      singles.push_back(root);
      continue;
    }
    const Tree tree = walk(children, root);
    double width = placeTidy(tree, children, layout);
    double height = tree.deepest * kLevel;
    std::vector<Band> bands;
    if (width > kMaxRow) {
      height = placeBanded(tree, layout, bands);
      width = kMaxRow;
    }
    const double left = place(width, kTop + height + 2 * kRadius);
    const double originX = kMargin + left + kRadius + kSlot / 2;
    const double originY = kMargin + rowY + kTop + kRadius;
    for (int node : tree.order) {
      layout.x[node] += originX;
      layout.y[node] += originY;
      layout.drawn[node] = 1;
    }
    for (Band band : bands) {
      band.x = originX - kRadius - 4;
      band.y += originY - kRadius - 4;
      band.width = width - kSlot + 8;
      band.height += 2 * kRadius + 8;
      layout.bands.push_back(band);
    }
  }
  if (!singles.empty() && rowX > 0) {
    rowY += rowHeight + kRowGap;
    rowX = 0;
    rowHeight = 0;
  }
  for (int node : singles) {
    const double left = place(kSlot, 2 * kRadius);
    layout.x[node] = kMargin + left + kSlot / 2;
    layout.y[node] = kMargin + rowY + kRadius;
    layout.drawn[node] = 1;
  }
  layout.width += 2 * kMargin;
  layout.height = rowY + rowHeight + 2 * kMargin;
  return layout;
}
