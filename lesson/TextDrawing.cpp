// SPDX-License-Identifier: MIT
#include "TextDrawing.h"

#include <algorithm>

namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kMergedColour = "\x1b[1;33m";
constexpr std::string_view kCompressedColour = "\x1b[36m";
constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kLastChild = "\u2514\u2500\u2500 ";
constexpr std::string_view kChild = "\u251c\u2500\u2500 ";
constexpr std::string_view kBelowLast = "    ";
constexpr std::string_view kBelow = "\u2502   ";
constexpr std::size_t kFlushAt = std::size_t{1} << 16;

}  // namespace

void drawText(std::string_view heading, const Forest& forest,
              const std::vector<Change>& changes,
              const std::vector<int>& marked, bool colour, std::string& buffer,
              TextSink& output) {
  buffer.clear();
  auto flushIfFull = [&] {
    if (buffer.size() < kFlushAt) return;
    output.write(buffer);
    buffer.clear();
  };
  buffer.append("  ").append(heading).append("\n");
  auto mark = [&](int node) {
    const Change change = changes.empty() ? Change::kNone : changes[node];
    if (change == Change::kNone) return;
    const bool merged = change == Change::kMerged;
    if (colour) buffer += merged ? kMergedColour : kCompressedColour;
    buffer += merged ? "  \u2190 merged" : "  \u2190 compressed";
    if (colour) buffer += kReset;
  };

  auto name = [&](int node) {
    buffer += std::to_string(node);
    if (std::find(marked.begin(), marked.end(), node) != marked.end())
      buffer += '*';
  };

  const Children children = forest.children();
  // Depth first without recursion. path[d] is the node at depth d on the way
  // down and next[d] the index of its next child to draw; lastAt[d] says
  // whether the node at depth d is its parent's last child, which decides
  // the indent below it.
  std::vector<int> path, next;
  std::vector<char> lastAt;
  for (int root = 0; root < forest.nodes(); ++root) {
    if (!forest.isRoot(root)) continue;
    buffer += "  ";
    if (colour) buffer += kBold;
    name(root);
    buffer.append(" (size ")
        .append(std::to_string(forest.size[root]))
        .append(")");
    if (colour) buffer += kReset;
    buffer += '\n';
    path.assign(1, root);
    next.assign(1, 0);
    lastAt.assign(1, 1);
    while (!path.empty()) {
      const auto kids = children.of(path.back());
      int& index = next.back();
      if (index == static_cast<int>(kids.size())) {
        path.pop_back();
        next.pop_back();
        lastAt.pop_back();
        continue;
      }
      const int node = kids[static_cast<std::size_t>(index++)];
      const bool last = index == static_cast<int>(kids.size());
      const int depth = static_cast<int>(path.size());  // of node
      buffer += "  ";
      int from = 1;  // the first level whose indent is drawn
      if (depth - 1 > kMaxIndent) {
        buffer += "\u2026 ";
        from = depth - kMaxIndent;
      }
      for (int level = from; level < depth; ++level)
        buffer += lastAt[static_cast<std::size_t>(level)] ? kBelowLast : kBelow;
      buffer += last ? kLastChild : kChild;
      name(node);
      if (depth - 1 > kMaxIndent)
        buffer.append(" (depth ").append(std::to_string(depth)).append(")");
      mark(node);
      buffer += '\n';
      flushIfFull();
      path.push_back(node);
      next.push_back(0);
      lastAt.push_back(last);
    }
  }
  output.write(buffer);
  buffer.clear();
}
