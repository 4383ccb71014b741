// SPDX-License-Identifier: MIT
#include "RuleModel.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <utility>
#include <vector>

// Replays pairs on parent links under one union rule and one find rule, counting the links
// followed. A turn finds both roots, links them if they differ, then finds both nodes again on the
// links as changed so far. Weights matter only at roots: a loser's goes stale once it is linked.
RuleModel::RuleModel(int n, UnionRule unionRule, FindRule findRule)
    : unionRule_(unionRule),
      findRule_(findRule),
      parent_(static_cast<std::size_t>(n)),
      weight_(static_cast<std::size_t>(n),
              unionRule == UnionRule::kSize ? 1 : 0) {
  assert(n >= 0);
  std::iota(parent_.begin(), parent_.end(), 0);
}

RuleModel::RuleModel(std::vector<int> parents, std::vector<int> weights,
                     UnionRule unionRule, FindRule findRule)
    : unionRule_(unionRule),
      findRule_(findRule),
      parent_(std::move(parents)),
      weight_(std::move(weights)) {
  assert(parent_.size() == weight_.size());
}

int RuleModel::find(int node, std::int64_t& links) {
  switch (findRule_) {
    case FindRule::kCompress: {
      int root = node;
      for (; parent_[root] != root; ++links) root = parent_[root];
      while (parent_[node] != root) node = std::exchange(parent_[node], root);
      return root;
    }
    case FindRule::kHalve:
      for (; parent_[node] != node; ++links) {
        // A jump counts as one link: from 3 on the chain 3, 2, 1, 0 the walk visits 1, then 0, and
        // adds 2. Below a root the grandparent is the root itself.
        parent_[node] = parent_[parent_[node]];
        node = parent_[node];
      }
      return node;
    case FindRule::kSplit:
      for (; parent_[node] != node; ++links)
        node = std::exchange(parent_[node], parent_[parent_[node]]);
      return node;
    case FindRule::kNone:
      for (; parent_[node] != node; ++links) node = parent_[node];
      return node;
  }
  return node;
}

std::int64_t RuleModel::turn(int a, int b) {
  assert(a >= 0 && b >= 0 && a < static_cast<int>(parent_.size()) &&
         b < static_cast<int>(parent_.size()));
  std::int64_t links = 0;
  // a's find comes first, so b's may already walk links it shortened.
  const int rootA = find(a, links), rootB = find(b, links);
  if (rootA != rootB) link(rootA, rootB);
  find(a, links);
  find(b, links);
  return links;
}

int RuleModel::link(int rootA, int rootB) {
  assert(rootA != rootB && parent_[rootA] == rootA && parent_[rootB] == rootB);
  int winner = rootA, loser = rootB;
  switch (unionRule_) {
    case UnionRule::kSize:
      // Strictly less, so a tie keeps a's root on top.
      if (weight_[rootA] < weight_[rootB]) std::swap(winner, loser);
      weight_[winner] += weight_[loser];
      break;
    case UnionRule::kRank:
      if (weight_[rootA] < weight_[rootB]) std::swap(winner, loser);
      // Two ranks of 1 make 2, while 2 over 1 stays 2.
      if (weight_[winner] == weight_[loser]) ++weight_[winner];
      break;
    case UnionRule::kNaive:
      std::swap(winner, loser);
      break;
  }
  parent_[loser] = winner;
  return loser;
}

int RuleModel::height() const {
  // Each node's depth once: a walk stops at the first node whose depth is
  // known, so that a chain of n nodes costs n steps, not n squared.
  const int n = static_cast<int>(parent_.size());
  std::vector<int> depth(parent_.size(), -1);
  std::vector<int> path;
  int tallest = 0;
  for (int node = 0; node < n; ++node) {
    int at = node;
    while (depth[at] < 0 && parent_[at] != at) {
      path.push_back(at);
      at = parent_[at];
    }
    if (depth[at] < 0) depth[at] = 0;  // a root
    // The path's last node is nearest the known one, so depths grow as it empties: parents {1, 2,
    // 2} give node 1 depth 1, then node 0 depth 2.
    for (int known = depth[at]; !path.empty(); path.pop_back())
      depth[path.back()] = ++known;
    tallest = std::max(tallest, depth[node]);
  }
  return tallest;
}
