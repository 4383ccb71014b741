// SPDX-License-Identifier: MIT
// UnionFind: a disjoint-set forest over the nodes 0 … N-1, merged by size and
// looked up with full (two-pass) path compression.
//
// Complexity: getGroup, unify and isConnected take amortised O(α(N)) time,
// unifyAll and isConnectedAll that for each pair; countGroups, printParents
// and printGroups are O(N) scans. The two arrays are allocated once, in the
// constructor; no other operation allocates.
//
// Preconditions: n >= 0, and every node argument lies in 0 … N-1; they are
// asserted in debug builds (without NDEBUG) and checked nowhere else.
// Output goes to the stream given at construction, std::cout by default;
// each line ends with '\n' and a flush. The structure is single-threaded
// and cannot be copied or moved. Requires C++20.
#pragma once

#if __cplusplus < 202002L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#error "<unionfind/UnionFind.h> needs C++20 or later: compile with -std=c++20"
#else  // the rest of the header, which would only add errors of its own

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class UnionFind {
 public:
  int N;                             // number of nodes, fixed at construction
  std::unique_ptr<int[]> parents;    // parents[i] == i exactly for roots
  std::unique_ptr<int[]> groupSize;  // group size for roots, 0 for the rest
  int groupCount;                    // number of groups
  bool debug;                        // trace every find and union
  std::int64_t compareCount;         // nodes examined by countGroups
  std::int64_t getParentCount;       // parent links followed by getGroup
  std::ostream& out;  // where the construction line, listings and trace go

  // Builds n one-node groups and prints "UnionFind constructor: Creating n
  // nodes " to _out. Throws std::bad_alloc, having printed nothing, if the
  // arrays cannot be allocated (a negative n included). A stream whose
  // buffer is null, std::ostream(nullptr), makes the structure quiet.
  explicit UnionFind(int n, bool _debug = false,
                     std::ostream& _out = std::cout);
  UnionFind(const UnionFind&) = delete;
  UnionFind& operator=(const UnionFind&) = delete;

  // Returns the root of a's group, adds the number of links walked to
  // getParentCount and points every node on the walked path at the root.
  int getGroup(int a);

  // Points every node on the path from a up to its root rootA at rootA.
  void doCompress(int a, int rootA);

  // Merges the groups of a and b, hanging the smaller root under the larger
  // (a's root wins a tie), and returns the root of the merged group. If a and
  // b already share a group, only the two finds' compression happens.
  int unify(int a, int b);

  // Returns whether a and b share a group; a's find is made first.
  [[nodiscard]] bool isConnected(int a, int b);

  // Unifies every pair, in order, with exactly the result of calling unify
  // on each: the same arrays, groupCount, counters and, when tracing, trace
  // lines. It loads ahead while it works on the current pair: the parent
  // links of a pair a little way ahead and, once the arrays outgrow the
  // caches (from 2^21 nodes), a few links up the paths of pairs further
  // ahead, which keeps many cache misses in flight.
  void unifyAll(std::span<const std::pair<int, int> > pairs);
  // The same for pairs written in place: uf.unifyAll({{0, 1}, {2, 3}}).
  void unifyAll(std::initializer_list<std::pair<int, int> > pairs) {
    unifyAll(std::span(pairs.begin(), pairs.size()));
  }

  // Sets connected[i] to isConnected(pairs[i].first, pairs[i].second) for
  // every pair, in order, with exactly the effect of those calls.
  // Precondition (not checked): connected.size() >= pairs.size(); only the
  // first pairs.size() elements are written.
  void isConnectedAll(std::span<const std::pair<int, int> > pairs,
                      std::span<bool> connected);
  // The same, returning the answers, one for each pair in order.
  [[nodiscard]] std::vector<bool> isConnectedAll(
      std::span<const std::pair<int, int> > pairs);

  // Returns the number of roots by scanning every node; adds N to
  // compareCount.
  [[nodiscard]] int countGroups();

  // Prints "printParents(node#:parent#): " and "x:parent, " for every node.
  void printParents();

  // Prints "printGroups(id:size): " and "x:size, " for every root.
  void printGroups();
};

// The operations are defined here so that a caller's loop inlines them; only
// their traced forms, the bulk members (whose loop is the library's own, with
// the finds inlined in it), construction and the listings live in
// UnionFind.cpp.
// unionfind_detail is not part of the interface: it may change at any time.
namespace unionfind_detail {

// Points every node on the path from a up to root at root. A node already
// pointing at the root is not stored to, which keeps its cache line clean.
inline void compressPath(int* parent, int a, int root) {
  for (int node = a; node != root;) {
    const int next = parent[node];
    if (next == root) break;
    parent[node] = root;
    node = next;
  }
}

// Returns a's root, adding the links walked to links and compressing the
// path. Most nodes are roots or hang right under one; those return before the
// general walk.
inline int findRoot(int* parent, int a, std::int64_t& links) {
  const int up = parent[a];
  if (up == a) return a;
  int root = parent[up];
  if (root == up) {
    ++links;
    return root;
  }
  links += 2;
  for (int next = parent[root]; next != root; next = parent[root]) {
    root = next;
    ++links;
  }
  compressPath(parent, a, root);
  return root;
}

// The roots of a and b, a's found first, with one update of the counter.
struct RootPair {
  int a, b;
};
inline RootPair findRoots(UnionFind& uf, int a, int b) {
  std::int64_t links = 0;
  const int rootA = findRoot(uf.parents.get(), a, links);
  const int rootB = findRoot(uf.parents.get(), b, links);
  uf.getParentCount += links;
  return {rootA, rootB};
}

// Hangs the smaller of two different roots under the larger, the first on a
// tie, and returns the root that stays.
inline int mergeRoots(UnionFind& uf, int rootA, int rootB) {
  int* size = uf.groupSize.get();
  const bool swap = size[rootA] < size[rootB];
  const int winner = swap ? rootB : rootA;
  const int loser = swap ? rootA : rootB;
  uf.parents[loser] = winner;
  size[winner] += size[loser];
  size[loser] = 0;
  --uf.groupCount;
  return winner;
}

// The traced forms, kept out of line so the untraced paths stay small.
void traceFind(std::ostream& out, int a);
int unifyTraced(UnionFind& uf, int a, int b);
bool isConnectedTraced(UnionFind& uf, int a, int b);

}  // namespace unionfind_detail

inline int UnionFind::getGroup(int a) {
  assert(0 <= a && a < N);
  if (debug) [[unlikely]]
    unionfind_detail::traceFind(out, a);
  return unionfind_detail::findRoot(parents.get(), a, getParentCount);
}

inline void UnionFind::doCompress(int a, int rootA) {
  assert(0 <= a && a < N && 0 <= rootA && rootA < N);
  unionfind_detail::compressPath(parents.get(), a, rootA);
}

// Untraced, unify and isConnected make both finds with the link count in a
// register: the fewer instructions an operation takes, the more of the next
// one the processor can start while a cache miss is outstanding.
inline int UnionFind::unify(int a, int b) {
  assert(0 <= a && a < N && 0 <= b && b < N);
  if (debug) [[unlikely]]
    return unionfind_detail::unifyTraced(*this, a, b);
  const auto roots = unionfind_detail::findRoots(*this, a, b);
  return roots.a == roots.b
             ? roots.a
             : unionfind_detail::mergeRoots(*this, roots.a, roots.b);
}

inline bool UnionFind::isConnected(int a, int b) {
  assert(0 <= a && a < N && 0 <= b && b < N);
  if (debug) [[unlikely]]
    return unionfind_detail::isConnectedTraced(*this, a, b);
  const auto roots = unionfind_detail::findRoots(*this, a, b);
  return roots.a == roots.b;
}

inline int UnionFind::countGroups() {
  const int* parent = parents.get();
  int roots = 0;
  for (int i = 0; i < N; ++i) roots += parent[i] == i;
  compareCount += N;
  return roots;
}

#endif  // C++20
