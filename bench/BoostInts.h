// SPDX-License-Identifier: MIT
// BoostInts: Boost's disjoint sets over two std::vector<int>, union by rank
// with full compression, as its careful users set them up: the peer the
// class's own calls are measured against.
#pragma once

#include <boost/pending/disjoint_sets.hpp>
#include <cstddef>
#include <vector>

class BoostInts {
 public:
  explicit BoostInts(int n)
      : parent_(static_cast<std::size_t>(n)),
        rank_(static_cast<std::size_t>(n)),
        sets_(rank_.data(), parent_.data()) {
    for (int i = 0; i < n; ++i) sets_.make_set(i);
  }
  void union_set(int a, int b) { sets_.union_set(a, b); }
  int find_set(int a) { return sets_.find_set(a); }

 private:
  std::vector<int> parent_, rank_;
  boost::disjoint_sets<int*, int*> sets_;
};
