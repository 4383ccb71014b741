// SPDX-License-Identifier: MIT
// Forest: one state of a session's structure as its two listing lines show
// it, and how its links changed since the state before.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The children of every node, each list ascending, in two flat arrays.
struct Children {
  std::vector<int> start;  // node i's children are list[start[i] .. start[i+1])
  std::vector<int> list;
  std::span<const int> of(int node) const {
    return std::span<const int>(list).subspan(
        static_cast<std::size_t>(start[node]),
        static_cast<std::size_t>(start[node + 1] - start[node]));
  }
};

struct Forest {
  std::vector<int> parent;  // parent[i] of node i; a root is its own parent
  std::vector<int> size;    // the group size of each root, 0 for other nodes

  int nodes() const { return static_cast<int>(parent.size()); }
  bool isRoot(int node) const { return parent[node] == node; }
  // The root of node's tree, found without changing a link.
  int rootOf(int node) const {
    while (!isRoot(node)) node = parent[node];
    return node;
  }
  int groups() const;
  Children children() const;

  // nodes nodes, each a group of its own.
  static Forest singletons(int nodes);
};

// "1 group", "3 groups".
std::string groupsText(std::int64_t groups);

// How a node's link differs from the previous listing of the same session.
enum class Change { kNone, kMerged, kCompressed };

// For each node, whether its link changed between before and after: a merge
// hung a former root under another, or compression re-pointed it. Nothing
// changed when before is of another size, as a session's first forest is
// against the empty one before it.
std::vector<Change> changesBetween(const Forest& before, const Forest& after);
