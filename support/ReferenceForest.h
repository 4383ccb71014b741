// SPDX-License-Identifier: MIT
// ReferenceForest: the structure's rules written as plainly as possible, with
// a label per node for the partition they must keep, and a check that a
// UnionFind agrees with it field by field and keeps its invariants.
#pragma once

#include <unionfind/UnionFind.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct ReferenceForest {
  std::vector<int> parents, sizes;
  std::vector<int>
      label;  // nodes share a label exactly when they share a group
  int groups;
  std::int64_t compares = 0, links = 0;
  std::vector<int> lastPath;  // what the last find walked, node to root
  // The links changed since they were last cleared: the roots merges hung
  // under another, and the nodes compression re-pointed.
  std::set<int> merged, compressed;

  explicit ReferenceForest(int n);
  int find(int a);
  int unify(int a, int b);
  bool isConnected(int a, int b);
  int countGroups();
};

// Returns a description of the first difference between uf and model, or of
// the first broken invariant of uf, or "" when there is none.
std::string differences(const UnionFind& uf, const ReferenceForest& model);
