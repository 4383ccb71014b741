// SPDX-License-Identifier: MIT
// TurnTrace: the lines the traced class prints in one turn, in order, and a
// transcript's trace lines read against them. unify(a, b) finds a and b and
// gives its result; the check isConnected(a, b) finds them again:
//
//   Looking for group id (root) of node a
//   Looking for group id (root) of node b
//   unionUF(a, b) = r          where the union merges, or, where it does not,
//   Abort: a and b already have the same parent which is r
//   unify(a, b) = r
//   Looking for group id (root) of node a
//   Looking for group id (root) of node b
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Numbers.h"
#include "TurnSteps.h"

// One trace line as written; a find's node is in a.
struct TraceLine {
  enum Kind { kFind, kUnion, kAbort, kUnify };
  Kind kind = kFind;
  Number a, b, root;
};

// The trace line that text is (the text from its marker on), or nothing
// where text is not one whole.
std::optional<TraceLine> readTraceLine(std::string_view text);

class TurnTrace {
 public:
  TurnTrace() = default;
  // The turn of a session of nodes nodes whose union is merge.
  TurnTrace(int nodes, const Merge& merge);

  // Reads the turn's next trace line: "" where it is the line the turn
  // prints next, or why it is not.
  std::string follow(const TraceLine& line);
  bool started() const { return next_ > 0; }
  bool complete() const { return next_ == expected_.size(); }
  // The line the turn prints next, in words: "the find of node 1".
  std::string awaited() const;

 private:
  struct Expected {
    TraceLine::Kind kind;
    int node;  // a find's
  };
  std::string resultProblem(const TraceLine& line) const;

  int nodes_ = 0;
  Merge merge_;
  std::vector<Expected> expected_;
  std::size_t next_ = 0;
  std::size_t resultsEnd_ =
      0;  // where the lines after the union's result start
};
