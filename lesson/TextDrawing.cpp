// SPDX-License-Identifier: MIT
#include "TextDrawing.h"

#include <algorithm>

namespace {

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kMergedColour = "\x1b[1;33m";
constexpr std::string_view kCompressedColour = "\x1b[36m";
constexpr std::string_view kReset = "\x1b[0m";
constexpr std::size_t kFlushAt = std::size_t{1} << 16;

// The lines a tree is drawn with, and the arrow of a changed link.
struct Glyphs {
  std::string_view lastChild, child, belowLast, below, deeper, arrow;
};
constexpr Glyphs kUtf8Glyphs{"\u2514\u2500\u2500 ",
                             "\u251c\u2500\u2500 ",
                             "    ",
                             "\u2502   ",
                             "\u2026 ",
                             "\u2190"};
constexpr Glyphs kAsciiGlyphs{"`-- ", "|-- ", "    ", "|   ", "... ", "<-"};

// Writes the trees of one drawing into its buffer.
class TreeText {
 public:
  TreeText(const std::vector<Change>& changes, const std::vector<int>& marked,
           const TextStyle& style, std::string& buffer)
      : changes_(changes),
        marked_(marked),
        colour_(style.colour),
        glyphs_(style.ascii ? kAsciiGlyphs : kUtf8Glyphs),
        buffer_(buffer) {}

  void root(int node, int size) {
    buffer_ += "  ";
    if (colour_) buffer_ += kBold;
    name(node);
    buffer_.append(" (size ").append(std::to_string(size)).append(")");
    if (colour_) buffer_ += kReset;
    buffer_ += '\n';
  }

  // A node at depth, below the levels whose lastAt says whether their node
  // is its parent's last child, which decides the indent below it.
  void child(int node, int depth, const std::vector<char>& lastAt) {
    buffer_ += "  ";
    int from = 1;  // the first level whose indent is drawn
    if (depth - 1 > kMaxIndent) {
      buffer_ += glyphs_.deeper;
      from = depth - kMaxIndent;
    }
    for (int level = from; level < depth; ++level)
      buffer_ += lastAt[static_cast<std::size_t>(level)] ? glyphs_.belowLast
                                                         : glyphs_.below;
    buffer_ += lastAt[static_cast<std::size_t>(depth)] ? glyphs_.lastChild
                                                       : glyphs_.child;
    name(node);
    if (depth - 1 > kMaxIndent)
      buffer_.append(" (depth ").append(std::to_string(depth)).append(")");
    mark(node);
    buffer_ += '\n';
  }

 private:
  void name(int node) {
    buffer_ += std::to_string(node);
    if (std::find(marked_.begin(), marked_.end(), node) != marked_.end())
      buffer_ += '*';
  }
  void mark(int node) {
    const Change change = changes_.empty() ? Change::kNone : changes_[node];
    if (change == Change::kNone) return;
    const bool merged = change == Change::kMerged;
    if (colour_) buffer_ += merged ? kMergedColour : kCompressedColour;
    buffer_.append("  ").append(glyphs_.arrow);
    buffer_ += merged ? " merged" : " compressed";
    if (colour_) buffer_ += kReset;
  }

  const std::vector<Change>& changes_;
  const std::vector<int>& marked_;
  bool colour_;
  const Glyphs& glyphs_;
  std::string& buffer_;
};

}  // namespace

void drawText(std::string_view heading, const Forest& forest,
              const std::vector<Change>& changes,
              const std::vector<int>& marked, const TextStyle& style,
              std::string& buffer, TextSink& output) {
  buffer.clear();
  buffer.append("  ").append(heading).append("\n");
  TreeText text(changes, marked, style, buffer);
  const Children children = forest.children();
  // Depth first without recursion. path[d] is the node at depth d on the way
  // down and next[d] the index of its next child to draw; lastAt[d] says
  // whether the node at depth d is its parent's last child.
  std::vector<int> path, next;
  std::vector<char> lastAt;
  for (int root = 0; root < forest.nodes(); ++root) {
    if (!forest.isRoot(root)) continue;
    text.root(root, forest.size[root]);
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
      lastAt.push_back(index == static_cast<int>(kids.size()));
      text.child(node, static_cast<int>(path.size()), lastAt);
      if (buffer.size() >= kFlushAt) {
        output.write(buffer);
        buffer.clear();
      }
      path.push_back(node);
      next.push_back(0);
    }
  }
  output.write(buffer);
  buffer.clear();
}
