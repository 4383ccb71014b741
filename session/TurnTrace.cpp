// SPDX-License-Identifier: MIT
#include "TurnTrace.h"

#include <algorithm>

#include "Transcript.h"

namespace {

// Drops separator from the start of text, or returns false.
bool take(std::string_view& text, std::string_view separator) {
  // A failed match leaves text untouched, so readTraceLine can try one opening after another on
  // the same view.
  if (!text.starts_with(separator)) return false;
  text.remove_prefix(separator.size());
  return true;
}

}  // namespace

std::optional<TraceLine> readTraceLine(std::string_view text) {
  using namespace transcript;
  TraceLine line;
  if (take(text, kLookingFor)) {
    if (!takeNumber(text, line.a) || !text.empty()) return std::nullopt;
    return line;
  }
  // The three result forms share one shape, a, between, b, before, root. These defaults serve the
  // union and unify forms, and only the abort form replaces them.
  std::string_view between = kComma, before = kEquals;
  if (take(text, kAbort)) {
    line.kind = TraceLine::kAbort;
    between = kAnd;
    before = kSameParent;
  } else if (take(text, kUnionCall)) {
    line.kind = TraceLine::kUnion;
  } else if (take(text, kUnifyCall)) {
    line.kind = TraceLine::kUnify;
  } else {
    return std::nullopt;
  }
  // Each call consumes its piece, so the order of the operands is the order of the text. Anything
  // left over after the root rejects the line.
  if (!takeNumber(text, line.a) || !take(text, between) ||
      !takeNumber(text, line.b) || !take(text, before) ||
      !takeNumber(text, line.root) || !text.empty())
    return std::nullopt;
  return line;
}

TurnTrace::TurnTrace(int nodes, const Merge& merge)
    : nodes_(nodes), merge_(merge) {
  // A merging turn expects five lines, any other six, since the abort is followed by unify's own
  // result. The 0 beside a result kind is filler: follow compares nodes for finds alone.
  expected_ = {{TraceLine::kFind, merge.a}, {TraceLine::kFind, merge.b}};
  if (merge.merged()) {
    expected_.push_back({TraceLine::kUnion, 0});
  } else {
    expected_.push_back({TraceLine::kAbort, 0});
    expected_.push_back({TraceLine::kUnify, 0});
  }
  expected_.push_back({TraceLine::kFind, merge.a});
  expected_.push_back({TraceLine::kFind, merge.b});
}

std::string TurnTrace::awaited() const {
  if (complete()) return "nothing more";
  const Expected& next = expected_[next_];
  switch (next.kind) {
    case TraceLine::kFind:
      return "the find of node " + std::to_string(next.node);
    case TraceLine::kUnify:
      return "unify's result after the abort";
    default:
      return "the union's result";
  }
}

// What a result line says that the union did not do, or "".
std::string TurnTrace::resultProblem(const TraceLine& line) const {
  const bool abort = line.kind == TraceLine::kAbort;
  const bool merge = line.kind == TraceLine::kUnion;
  const std::string said = "the trace says " + line.a.quoted() +
                           (abort ? " and " : " with ") + line.b.quoted();
  if (line.a.value != merge_.a || line.b.value != merge_.b)
    return said + ", but the turn's pair is " + std::to_string(merge_.a) +
           " with " + std::to_string(merge_.b);
  // A union line needs a merge, while abort and unify lines need a turn without one.
  if (merge != merge_.merged())
    return said + (merge ? " merged" : " were already in one group") +
           ", but the union " +
           (merge_.merged() ? "merged them" : "found them in one group");
  if (line.root.value != merge_.winner)
    return said + " give root " + line.root.quoted() +
           ", but the union leaves root " + std::to_string(merge_.winner);
  return "";
}

// The position moves on only when the line matches, so a refused line leaves the same one awaited.
std::string TurnTrace::follow(const TraceLine& line) {
  std::string said;
  if (line.kind == TraceLine::kFind) {
    said = "the trace looks for node " + line.a.quoted();
    if (line.a.value < 0 || line.a.value >= nodes_)
      return said + ", outside 0 to " + std::to_string(nodes_ - 1);
  } else {
    if (std::string problem = resultProblem(line); !problem.empty())
      return problem;
    said = line.kind == TraceLine::kUnify
               ? "the trace gives unify's result"
               : "the trace gives the union's result";
    // Each result kind is expected at most once a turn, so finding it among the lines already read
    // means a repeat. Finds skip this test because both nodes are looked for twice.
    const auto read = expected_.begin() + static_cast<std::ptrdiff_t>(next_);
    if (std::any_of(expected_.begin(), read,
                    [&](const Expected& e) { return e.kind == line.kind; }))
      return said + " a second time";
  }
  // Must come before expected_ is indexed, as next_ is then one past its end.
  if (complete()) return said + " after the turn's last find";
  const Expected& next = expected_[next_];
  // For the pair 3, 5, a second line that looks for node 3 again is refused here, with "the find
  // of node 5" as the line awaited.
  if (next.kind != line.kind ||
      (next.kind == TraceLine::kFind && next.node != line.a.value))
    return said + " where the turn has " + awaited();
  ++next_;
  return "";
}
