// SPDX-License-Identifier: MIT
// RuleModel: the pairs of a session replayed under other rules, to compare
// what they cost with what the class pays. It is a model inside the lesson,
// not the structure: a union by size, by rank or naive, and finds that
// compress their whole path, halve it, split it or leave it. Quick-union,
// the textbook's structure without either technique, is naive with none.
#pragma once

#include <cstdint>
#include <vector>

enum class UnionRule {
  kSize,  // the smaller group's root under the larger's; a tie, under a's
  kRank,  // the lower rank under the higher; a tie, under a's, whose rank grows
  kNaive,  // a's root under b's, whatever their sizes
};
enum class FindRule {
  kCompress,  // every node walked pointed at the root, as the class does
  kHalve,     // every other node pointed at its grandparent, the walk jumping
              // there
  kSplit,     // every node pointed at its grandparent, the walk going on to its
              // old parent
  kNone,      // nothing re-pointed
};

// Every rule, by the name the page marks it with, the words it says it in
// and the lines of code that make it (ra and rb the two roots, x the node
// found), the class's first.
template <typename Rule>
struct NamedRule {
  Rule rule;
  const char* name;
  const char* words;
  const char* code;
};
inline constexpr NamedRule<UnionRule> kUnionRules[] = {
    {UnionRule::kSize, "size", "union by size",
     "if (size[ra] < size[rb]) swap(ra, rb);\n"
     "parent[rb] = ra; size[ra] += size[rb];"},
    {UnionRule::kRank, "rank", "union by rank",
     "if (rank[ra] < rank[rb]) swap(ra, rb);\n"
     "parent[rb] = ra; if (rank[ra] == rank[rb]) ++rank[ra];"},
    {UnionRule::kNaive, "naive", "naive union", "parent[ra] = rb;"},
};
inline constexpr NamedRule<FindRule> kFindRules[] = {
    {FindRule::kCompress, "compress", "full compression",
     "for (y = x; y != root; y = next)\n"
     "  next = parent[y], parent[y] = root;"},
    {FindRule::kHalve, "halve", "path halving",
     "while (parent[x] != x)\n"
     "  parent[x] = parent[parent[x]], x = parent[x];"},
    {FindRule::kSplit, "split", "path splitting",
     "while (parent[x] != x)\n"
     "  next = parent[x], parent[x] = parent[next], x = next;"},
    {FindRule::kNone, "none", "no compression",
     "while (parent[x] != x) x = parent[x];"},
};

class RuleModel {
 public:
  // n nodes, each its own root. Requires n >= 0.
  RuleModel(int n, UnionRule unionRule, FindRule findRule);
  // A forest as it stands: each node's parent, and each root's size or
  // rank as unionRule weighs it. Requires both of one length, parents in
  // range and acyclic.
  RuleModel(std::vector<int> parents, std::vector<int> weights,
            UnionRule unionRule, FindRule findRule);

  // Plays one turn of the dialogue on the pair: the union's two finds and
  // the union, then the check's two finds. Returns the links the four
  // finds followed, one for each move from a node to a parent. Requires
  // 0 <= a, b < n.
  std::int64_t turn(int a, int b);

  // One find of node under the find rule: returns its root, and adds the
  // links it follows to links.
  int find(int node, std::int64_t& links);
  // The union of two different roots under the union rule: returns the
  // root that goes under the other.
  int link(int rootA, int rootB);

  const std::vector<int>& parents() const { return parent_; }
  // The links of every node's path to its root, at the longest.
  int height() const;

 private:
  UnionRule unionRule_;
  FindRule findRule_;
  std::vector<int> parent_;
  std::vector<int> weight_;  // a root's size or rank
};
