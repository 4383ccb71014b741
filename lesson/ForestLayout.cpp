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

// The rows a drawing's trees are placed in, left to right, a new row
// started when the next would pass kMaxRow.
class Rows {
 public:
  explicit Rows(Layout& layout) : layout_(layout) {}

  // Places a box of width and height; returns its left edge in its row.
  double place(double width, double height) {
    if (x_ > 0 && x_ + width > kMaxRow) newRow();
    const double left = x_;
    x_ += width;
    height_ = std::max(height_, height);
    layout_.width = std::max(layout_.width, x_);
    return left;
  }
  void newRow() {
    y_ += height_ + kRowGap;
    x_ = 0;
    height_ = 0;
  }
  double top() const { return y_; }  // of the current row
  double bottom() const { return y_ + height_; }

 private:
  Layout& layout_;
  double x_ = 0, y_ = 0, height_ = 0;
};

// Places the tree of root in the next room of rows: tidily, or in depth
// bands when that is wider than a row.
void placeTree(const Children& children, int root, Rows& rows, Layout& layout) {
  const Tree tree = walk(children, root);
  double width = placeTidy(tree, children, layout);
  double height = tree.deepest * kLevel;
  std::vector<Band> bands;
  if (width > kMaxRow) {
    height = placeBanded(tree, layout, bands);
    width = kMaxRow;
  }
  const double left = rows.place(width, kTop + height + 2 * kRadius);
  const double originX = kMargin + left + kRadius + kSlot / 2;
  const double originY = kMargin + rows.top() + kTop + kRadius;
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

}  // namespace

Layout layOut(const Forest& forest, const std::vector<int>& roots) {
  const int n = forest.nodes();
  const Children children = forest.children();
  Layout layout;
  layout.x.assign(static_cast<std::size_t>(n), 0);
  layout.y.assign(static_cast<std::size_t>(n), 0);
  layout.drawn.assign(static_cast<std::size_t>(n), 0);
  Rows rows(layout);
  std::vector<int> singles;
  for (int root : roots) {
    if (children.of(root).empty()) {
      singles.push_back(root);
    } else {
      placeTree(children, root, rows, layout);
    }
  }
  // Nodes alone come last, closer together, their circles on the level of
  // the roots beside them.
  for (int node : singles) {
    const double left = rows.place(kSlot, kTop + 2 * kRadius);
    layout.x[node] = kMargin + left + kSlot / 2;
    layout.y[node] = kMargin + rows.top() + kTop + kRadius;
    layout.drawn[node] = 1;
  }
  layout.width += 2 * kMargin;
  layout.height = rows.bottom() + 2 * kMargin;
  return layout;
}
