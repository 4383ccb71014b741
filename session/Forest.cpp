// SPDX-License-Identifier: MIT
#include "Forest.h"

#include <algorithm>
#include <numeric>

// Works on forests held as parent links, where a root is its own parent: it makes them, counts
// their roots, turns the links into child lists and tells which links differ between two forests.
Forest Forest::singletons(int nodes) {
  Forest forest;
  forest.parent.resize(static_cast<std::size_t>(nodes));
  std::iota(forest.parent.begin(), forest.parent.end(), 0);
  forest.size.assign(static_cast<std::size_t>(nodes), 1);
  return forest;
}

int Forest::groups() const {
  int roots = 0;
  for (int node = 0; node < nodes(); ++node) roots += isRoot(node);
  return roots;
}

Children Forest::children() const {
  const int n = nodes();
  Children children;
  children.start.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int node = 0; node < n; ++node) {
    // Counted one slot late, so that the running sum below leaves in start[i] the children of all
    // nodes before i: parents {0, 0, 0} give start {0, 2, 2, 2}.
    if (!isRoot(node)) ++children.start[parent[node] + 1];
  }
  for (int node = 0; node < n; ++node)
    children.start[node + 1] += children.start[node];
  children.list.resize(static_cast<std::size_t>(children.start[n]));
  std::vector<int> next(children.start.begin(), children.start.end() - 1);
  // Ascending node order keeps each child list ascending.
  for (int node = 0; node < n; ++node) {
    if (!isRoot(node)) children.list[next[parent[node]]++] = node;
  }
  return children;
}

std::string groupsText(std::int64_t groups) {
  return std::to_string(groups) + (groups == 1 ? " group" : " groups");
}

std::vector<Change> changesBetween(const Forest& before, const Forest& after) {
  std::vector<Change> changes(after.parent.size(), Change::kNone);
  if (before.nodes() != after.nodes()) return changes;
  for (int node = 0; node < after.nodes(); ++node) {
    if (before.parent[node] == after.parent[node]) continue;
    // A merge changes only a root's link.
    changes[node] = before.isRoot(node) ? Change::kMerged : Change::kCompressed;
  }
  return changes;
}
