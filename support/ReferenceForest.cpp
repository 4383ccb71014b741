// SPDX-License-Identifier: MIT
#include "ReferenceForest.h"

#include <numeric>

// Joins groups by size and compresses every path it walks, while a label per node records the
// partition independently of the links. Both unify and isConnected go through find, which counts
// links, re-points nodes and overwrites lastPath, so even a query changes state. The comparison
// with a UnionFind therefore holds only if both received the same calls in the same order.
ReferenceForest::ReferenceForest(int n)
    : parents(static_cast<std::size_t>(n)),
      sizes(static_cast<std::size_t>(n), 1),
      label(static_cast<std::size_t>(n)),
      groups(n) {
  std::iota(parents.begin(), parents.end(), 0);
  std::iota(label.begin(), label.end(), 0);
}

int ReferenceForest::find(int a) {
  int root = a;
  lastPath.assign(1, a);
  while (parents[root] != root) {
    root = parents[root], ++links;
    lastPath.push_back(root);
  }
  // Only nodes whose link really changes are recorded: on the path 3, 2, 1, 0 these are 3 and 2,
  // since 1 already hangs under 0.
  for (int x = a; x != root;) {
    const int next = parents[x];
    if (next != root) compressed.insert(x);
    parents[x] = root;
    x = next;
  }
  return root;
}

int ReferenceForest::unify(int a, int b) {
  const int ra = find(a), rb = find(b);
  if (ra == rb) return ra;
  // On equal sizes a's root wins, so swapping the arguments can give a different tree.
  const int winner = sizes[ra] < sizes[rb] ? rb : ra;
  const int loser = winner == ra ? rb : ra;
  parents[loser] = winner;
  merged.insert(loser);
  sizes[winner] += sizes[loser];
  sizes[loser] = 0;
  --groups;
  // Both labels are copied first because the loop overwrites label[b]; a's label survives even
  // when b's root wins.
  const int oldLabel = label[b], newLabel = label[a];
  for (int& l : label) l = l == oldLabel ? newLabel : l;
  return winner;
}

bool ReferenceForest::isConnected(int a, int b) {
  // Separate statements fix the order of the finds, which == alone would leave open.
  const int ra = find(a);
  return ra == find(b);
}

int ReferenceForest::countGroups() {
  compares += static_cast<std::int64_t>(parents.size());
  int roots = 0;
  for (std::size_t i = 0; i < parents.size(); ++i)
    roots += parents[i] == static_cast<int>(i);
  return roots;
}

std::string differences(const UnionFind& uf, const ReferenceForest& model) {
  const int n = uf.N;
  if (static_cast<std::size_t>(n) != model.parents.size()) return "N";
  std::int64_t sizeSum = 0;
  int roots = 0;
  for (int x = 0; x < n; ++x) {
    auto node = [x](const char* what) {
      return what + (" of node " + std::to_string(x));
    };
    if (uf.parents[x] != model.parents[x]) return node("parent");
    if (uf.groupSize[x] != model.sizes[x]) return node("groupSize");
    const bool isRoot = uf.parents[x] == x;
    if (isRoot != (uf.groupSize[x] != 0)) return node("root without size");
    roots += isRoot;
    sizeSum += uf.groupSize[x];
    int root = x;
    // A walk free of cycles takes at most n - 1 links.
    for (int hops = 0; uf.parents[root] != root; ++hops) {
      if (hops >= n) return "cycle through node " + std::to_string(x);
      root = uf.parents[root];
    }
    if (model.label[x] != model.label[root]) return node("group");
  }
  // Same root means same label; as many labels as roots means the converse.
  std::vector<bool> seen(static_cast<std::size_t>(n));
  // Labels start as 0 to n - 1 and are only ever copied, so each is a valid index into seen.
  int labels = 0;
  for (int label : model.label) {
    labels += !seen[label];
    seen[label] = true;
  }
  if (labels != roots) return "groups joined that should be apart";
  if (sizeSum != n) return "sizes do not add up to N";
  if (uf.groupCount != model.groups || uf.groupCount != roots)
    return "groupCount";
  if (uf.compareCount != model.compares) return "compareCount";
  if (uf.getParentCount != model.links) return "getParentCount";
  return "";
}
