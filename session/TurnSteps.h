// SPDX-License-Identifier: MIT
// TurnSteps: what happens inside a turn, step by step, as the class itself
// makes it: unify(a, b) finds a, then b, then merges the two roots (the
// larger group's root wins, a tie goes to a's root), and the check
// isConnected(a, b) finds a and b again. Each find walks from its node to
// the root, and compression re-points the walked nodes at the root.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Forest.h"

// A find: its start node, the nodes walked from it to the root as the
// links stood before (the last is the root), and the nodes whose links
// compression re-pointed at the root.
struct Find {
  int node = 0;
  std::vector<int> path;
  std::vector<int> repointed;
  int root() const { return path.back(); }
};

// The union: the two nodes of the pair, the roots their finds gave and the
// roots' group sizes before it, and which root stays and which goes under
// it; when the roots are one (the pair already in one group), nothing is
// merged and the winner is that root.
struct Merge {
  int a = 0, b = 0;
  int rootA = 0, rootB = 0, sizeA = 0, sizeB = 0;
  int winner = 0, loser = 0;
  bool merged() const { return rootA != rootB; }
};

struct Step {
  std::variant<Find, Merge> action;
  Forest after;  // the forest once the step is done

  // The step's find, or its merge; null when it is the other.
  const Find* find() const { return std::get_if<Find>(&action); }
  const Merge* merge() const { return std::get_if<Merge>(&action); }
};

// The five steps of the turn that unifies a with b on forest, in call order:
// find a, find b, the union, find a, find b. Derived by running the class on
// the forest and reading its counters and arrays after each call.
std::vector<Step> stepsOfTurn(const Forest& forest, int a, int b);

// The parent links the class's own finds follow in the turn of steps, as
// its getParentCount counts them: unify(a, b)'s two finds, which walk the
// paths of the first two steps, and the check's two, the last two steps.
std::int64_t linksOfTurn(const std::vector<Step>& steps);

// One step's account, in words, as both drawings give it: "find 3: 3 → 2 →
// 0 (2 links); compression re-points 3 at 0", "union: root 4 (size 2) goes
// under root 0 (size 3), the larger; the group has 5 nodes", "union: 1 and 2
// are already in one group (root 0, size 4); nothing is merged".
std::string describe(const Step& step);

// The nodes of list with separator between them: "3 → 2 → 0".
std::string joinNodes(const std::vector<int>& list, std::string_view separator);
