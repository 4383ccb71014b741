// SPDX-License-Identifier: MIT
#include "ForestLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// How far below its parent a child a horizontal distance dx away must
// stand for the link between them to clear both levels' other circles.
double gapFor(double dx) {
  const double steepness =
      kClearance / std::sqrt(kSlot * kSlot - kClearance * kClearance);
  return std::max(kLevel, std::abs(dx) * steepness);
}

// One tree placed relative to its root's level and its left edge.
struct Tree {
  std::vector<int> order;    // pre-order, children ascending
  std::vector<int> depth;    // parallel to order
  std::vector<double> gaps;  // the least gap below each depth
  double width = 0;
};

Tree placeTidy(const Children& children, int root, Layout& layout) {
  Tree tree;
  std::vector<std::pair<int, int>> stack{{root, 0}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    tree.order.push_back(node);
    tree.depth.push_back(depth);
    const auto kids = children.of(node);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      stack.push_back({*it, depth + 1});
  }
  double next = 0;
  for (int node : tree.order) {
    if (!children.of(node).empty()) continue;
    layout.x[node] = next;
    next += kSlot;
  }
  for (std::size_t i = tree.order.size(); i-- > 0;) {
    const int node = tree.order[i];
    const auto kids = children.of(node);
    if (kids.empty()) continue;
    layout.x[node] = (layout.x[kids.front()] + layout.x[kids.back()]) / 2;
    const auto depth = static_cast<std::size_t>(tree.depth[i]);
    if (tree.gaps.size() <= depth) tree.gaps.resize(depth + 1, kLevel);
    for (int kid : kids)
      tree.gaps[depth] =
          std::max(tree.gaps[depth], gapFor(layout.x[kid] - layout.x[node]));
  }
  tree.width = next - kSlot + 2 * kRadius + kSlot;
  return tree;
}

// Puts a row of trees side by side at top, their roots on one level and
// each depth's gap the widest any of them needs; returns the row's height.
double placeRow(const std::vector<Tree>& row, double top, Layout& layout) {
  std::vector<double> gaps;
  for (const Tree& tree : row) {
    if (gaps.size() < tree.gaps.size()) gaps.resize(tree.gaps.size(), kLevel);
    for (std::size_t d = 0; d < tree.gaps.size(); ++d)
      gaps[d] = std::max(gaps[d], tree.gaps[d]);
  }
  std::vector<double> levelY{0};
  for (double gap : gaps) levelY.push_back(levelY.back() + gap);
  double left = 0;
  for (const Tree& tree : row) {
    const double originX = kMargin + left + kRadius + kSlot / 2;
    const double originY = kMargin + top + kTop + kRadius;
    for (std::size_t i = 0; i < tree.order.size(); ++i) {
      const int node = tree.order[i];
      layout.x[node] += originX;
      layout.y[node] =
          originY + levelY[static_cast<std::size_t>(tree.depth[i])];
      layout.drawn[node] = 1;
    }
    left += tree.width;
  }
  layout.width = std::max(layout.width, left);
  return kTop + levelY.back() + 2 * kRadius;
}

}  // namespace

Layout layOut(const Forest& forest, const std::vector<int>& roots) {
  const int n = forest.nodes();
  const Children children = forest.children();
  Layout layout;
  layout.x.assign(static_cast<std::size_t>(n), 0);
  layout.y.assign(static_cast<std::size_t>(n), 0);
  layout.drawn.assign(static_cast<std::size_t>(n), 0);
  // Trees first, then the nodes alone.
  std::vector<int> ordered;
  for (int root : roots)
    if (!children.of(root).empty()) ordered.push_back(root);
  for (int root : roots)
    if (children.of(root).empty()) ordered.push_back(root);
  double top = 0;
  std::vector<Tree> row;
  double rowWidth = 0;
  for (int root : ordered) {
    Tree tree = placeTidy(children, root, layout);
    if (!row.empty() && rowWidth + tree.width > kMaxRow) {
      top += placeRow(row, top, layout) + kRowGap;
      row.clear();
      rowWidth = 0;
    }
    rowWidth += tree.width;
    row.push_back(std::move(tree));
  }
  if (!row.empty()) top += placeRow(row, top, layout);
  layout.width += 2 * kMargin;
  layout.height = top + 2 * kMargin;
  return layout;
}
