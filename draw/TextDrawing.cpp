/*
 * Builds the whole drawing in one string, one tree for each root in ascending order. Beneath a
 * root, an explicit stack gives the depth-first order, and each entry carries the prefix of bars
 * and blanks that its line needs. Colour only adds escapes around the same text.
 */
#include "TextDrawing.h"

#include <utility>

namespace {

// ANSI sequences for bold, bold yellow, cyan and reset. Each coloured piece ends with kReset, or
// its style would run on into the text after it.
const char* const kBold = "\x1b[1m";
const char* const kMergedColour = "\x1b[1;33m";
const char* const kCompressedColour = "\x1b[36m";
const char* const kReset = "\x1b[0m";

}  // namespace

std::string drawText(const std::string& heading, const Forest& forest,
                     const std::vector<Change>& changes, bool colour) {
  const int n = forest.nodes();
  const auto children = forest.children();

  std::string text = "  " + heading + "\n";
  auto mark = [&](int node) {
    // An empty list means that nothing is marked; otherwise it needs an entry for every node.
    const Change change = changes.empty() ? Change::kNone : changes[node];
    if (change == Change::kNone) return;
    const bool merged = change == Change::kMerged;
    if (colour) text += merged ? kMergedColour : kCompressedColour;
    text += merged ? "  \u2190 merged" : "  \u2190 compressed";
    if (colour) text += kReset;
  };
  for (int root = 0; root < n; ++root) {
    if (!forest.isRoot(root)) continue;
    text += "  ";
    if (colour) text += kBold;
    text += std::to_string(root) + " (size " +
            std::to_string(forest.size[root]) + ")";
    if (colour) text += kReset;
    text += '\n';
    // Depth first, with the prefix each level adds; a stack rather than
    // recursion, since a hand-made transcript may hold a long chain.
    struct Frame {
      int node;
      std::string prefix;
      bool last;
    };
    std::vector<Frame> stack;
    auto push = [&](int parent, const std::string& prefix) {
      const auto& kids = children[parent];
      // Pushed in reverse so that the smallest is popped first: children 2, 5, 7 go on as 7, 5, 2,
      // and 7 is the one flagged last. A leaf pushes nothing.
      for (std::size_t i = kids.size(); i-- > 0;)
        stack.push_back({kids[i], prefix, i + 1 == kids.size()});
    };
    push(root, "");
    while (!stack.empty()) {
      // Taken off before its children are pushed, which may reallocate the stack.
      Frame frame = std::move(stack.back());
      stack.pop_back();
      text += "  " + frame.prefix +
              (frame.last ? "\u2514\u2500\u2500 " : "\u251c\u2500\u2500 ") +
              std::to_string(frame.node);
      mark(frame.node);
      text += '\n';
      // Both pieces are four columns wide. The bar continues the line to a later sibling; below a
      // last child there is none to reach.
      push(frame.node, frame.prefix + (frame.last ? "    " : "\u2502   "));
    }
  }
  return text;
}
