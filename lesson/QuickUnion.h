// SPDX-License-Identifier: MIT
// QuickUnion: a comparison model whose only job is to count what the pairs
// of a session would cost without union by size and path compression. It
// is the textbook's quick-union: a find walks to the root and re-points
// nothing, and a union hangs the first node's root under the second's.
#pragma once

#include <cstdint>
#include <vector>

class QuickUnion {
 public:
  // n nodes, each its own root. Requires n >= 0.
  explicit QuickUnion(int n);

  // Plays one turn of the dialogue on the pair: the union's two finds and
  // the union, then the check's two finds. Returns the links the four
  // finds followed. Requires 0 <= a, b < n.
  std::int64_t turn(int a, int b);

 private:
  int find(int node, std::int64_t& links) const;

  std::vector<int> parent_;
};
