// SPDX-License-Identifier: MIT
#include "QuickUnion.h"

#include <cassert>
#include <numeric>

// Keeps a parent array in which a root is its own parent, and counts the links that finds follow
// through it as pairs are joined.
QuickUnion::QuickUnion(int n) : parent_(static_cast<std::size_t>(n)) {
  assert(n >= 0);
  std::iota(parent_.begin(), parent_.end(), 0);
}

int QuickUnion::find(int node, std::int64_t& links) const {
  while (parent_[node] != node) {
    node = parent_[node];
    ++links;
  }
  return node;
}

std::int64_t QuickUnion::turn(int a, int b) {
  assert(a >= 0 && b >= 0 && a < static_cast<int>(parent_.size()) &&
         b < static_cast<int>(parent_.size()));
  std::int64_t links = 0;
  const int rootA = find(a, links), rootB = find(b, links);
  if (rootA != rootB) parent_[rootA] = rootB;
  // Walks the tree as the union left it: on fresh nodes, turn(0, 1) counts 0 links before and 1
  // here.
  find(a, links);
  find(b, links);
  return links;
}
