// SPDX-License-Identifier: MIT
// UnionFind: a disjoint-set forest over the nodes 0 … N-1, merged by size and
// looked up with full (two-pass) path compression.
//
// Complexity: getGroup, unify and isConnected take amortised O(α(N)) time,
// unifyAll and isConnectedAll that for each pair; countGroups, printParents
// and printGroups are O(N) scans. The two arrays are allocated once, in the
// constructor; no other operation allocates.
//
// Contracts: n >= 0, every node argument lies in 0 … N-1, doCompress is
// given a's own root, and the bulk members' spans do not overlap the
// structure's arrays or each other. What breaks them gets, by member:
// - the constructor, getGroup, doCompress, unify and isConnected: checked in
//   the caller's own code, inline, when the caller is built without NDEBUG
//   or with UNIONFIND_HARDENED defined; a violation prints one line naming
//   the member and the value to standard error and aborts. Otherwise they
//   are not checked (a node out of range is undefined behaviour), but for a
//   negative n, which throws std::invalid_argument.
// - unifyAll and isConnectedAll: always checked, before anything changes;
//   see each.
// Not checked in any build: arrays changed by the caller other than through
// the members (they are public, for reading), a structure used from two
// threads at once, or used after its lifetime or its stream's.
// Output goes to the stream given at construction, std::cout by default, or
// nowhere for a quiet structure; each line ends with '\n' and a flush. A
// listing formats through a 4 KiB buffer on the stack. The structure is
// single-threaded and cannot be copied or moved. Requires C++20.
#pragma once

#if __cplusplus < 202002L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#error "<unionfind/UnionFind.h> needs C++20 or later: compile with -std=c++20"
#else  // the rest of the header, which would only add errors of its own

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <span>
#include <stdexcept>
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
  // nodes " to _out. Contract: n >= 0; a negative n is refused before
  // anything is allocated: the caller's debug or hardened build aborts,
  // naming it, and otherwise std::invalid_argument is thrown.
  // std::bad_alloc is thrown, having printed nothing, if the arrays cannot
  // be allocated.
  explicit UnionFind(int n, bool _debug = false,
                     std::ostream& _out = std::cout);

  // The tag of a quiet structure: UnionFind uf(n, UnionFind::quiet) prints
  // nothing, now or later, but the listings asked for on a stream of the
  // caller's. Tracing stays off.
  struct Quiet {
    explicit Quiet() = default;
  };
  static constexpr Quiet quiet{};
  UnionFind(int n, Quiet);
  UnionFind(const UnionFind&) = delete;
  UnionFind& operator=(const UnionFind&) = delete;

  // Returns the root of a's group, adds the number of links walked to
  // getParentCount and points every node on the walked path at the root.
  // Contract: 0 <= a < N, checked in the caller's debug or hardened build.
  int getGroup(int a);

  // Points every node on the path from a up to its root rootA at rootA.
  // Contract: a and rootA in 0 … N-1, and rootA a's root (which a walk up
  // from a checks), checked in the caller's debug or hardened build. Another
  // rootA would make a cycle, after which no find returns.
  void doCompress(int a, int rootA);

  // Merges the groups of a and b, hanging the smaller root under the larger
  // (a's root wins a tie), and returns the root of the merged group. If a and
  // b already share a group, only the two finds' compression happens.
  // Contract: a and b in 0 … N-1, checked in the caller's debug or hardened
  // build.
  int unify(int a, int b);

  // Returns whether a and b share a group; a's find is made first.
  // Contract: a and b in 0 … N-1, checked in the caller's debug or hardened
  // build.
  [[nodiscard]] bool isConnected(int a, int b);

  // Unifies every pair, in order, with exactly the result of calling unify
  // on each: the same arrays, groupCount, counters and, when tracing, trace
  // lines. Every pair is checked first, in any build: a node out of range
  // throws std::out_of_range, naming the pair's index and the node, and
  // pairs that lie in the structure's own arrays, which the unions would
  // change under them, throw std::invalid_argument; either leaves the
  // structure exactly as it was. From 2^16 nodes it loads ahead
  // while it works on the current pair: the parent links of a pair a little
  // way ahead and, once the arrays outgrow the caches (from 2^21 nodes), a
  // few links up the paths of pairs further ahead, which keeps many cache
  // misses in flight.
  void unifyAll(std::span<const std::pair<int, int> > pairs);
  // The same for pairs written in place: uf.unifyAll({{0, 1}, {2, 3}}).
  void unifyAll(std::initializer_list<std::pair<int, int> > pairs) {
    unifyAll(std::span(pairs.begin(), pairs.size()));
  }

  // Sets connected[i] to isConnected(pairs[i].first, pairs[i].second) for
  // every pair, in order, with exactly the effect of those calls. Checked
  // first, in any build, as unifyAll is; besides, connected must hold
  // exactly one element for each pair, and overlap neither the pairs nor
  // the structure's arrays, or std::invalid_argument is thrown, with
  // nothing written and nothing changed.
  void isConnectedAll(std::span<const std::pair<int, int> > pairs,
                      std::span<bool> connected);
  // The same, returning the answers, one for each pair in order.
  [[nodiscard]] std::vector<bool> isConnectedAll(
      std::span<const std::pair<int, int> > pairs);
  // The same for pairs written in place: uf.isConnectedAll({{0, 1}}).
  [[nodiscard]] std::vector<bool> isConnectedAll(
      std::initializer_list<std::pair<int, int> > pairs) {
    return isConnectedAll(std::span(pairs.begin(), pairs.size()));
  }

  // Returns the number of roots by scanning every node; adds N to
  // compareCount. No contract to check.
  [[nodiscard]] int countGroups();

  // Prints "printParents(node#:parent#): " and "x:parent, " for every node,
  // to out (nothing, for a quiet structure) or to the stream given.
  void printParents();
  void printParents(std::ostream& to) const;

  // Prints "printGroups(id:size): " and "x:size, " for every root, to out
  // (nothing, for a quiet structure) or to the stream given.
  void printGroups();
  void printGroups(std::ostream& to) const;
};

// The operations are defined here so that a caller's loop inlines them; only
// their traced forms, the bulk members (whose loop is the library's own, with
// the finds inlined in it), construction and the listings live in
// UnionFind.cpp.
// unionfind_detail is not part of the interface: it may change at any time.
namespace unionfind_detail {

// Prints "UnionFind::member: node value is out of range for n nodes" (or
// the count's own line) to standard error and aborts.
[[noreturn, gnu::cold]] void contractBroken(const char* member, int value,
                                            int n);
// Prints "UnionFind::doCompress: rootA is not the root of node a, whose
// root is root" to standard error and aborts.
[[noreturn, gnu::cold]] void notTheRoot(int a, int rootA, int root);

// The contract checks of the inline members, compiled into the caller's own
// code as its build asks.
#if !defined(NDEBUG) || defined(UNIONFIND_HARDENED)
inline void expectNode(const char* member, int node, int n) {
  if (static_cast<unsigned>(node) >= static_cast<unsigned>(n)) [[unlikely]]
    contractBroken(member, node, n);
}
inline int expectCount(int n) {
  if (n < 0) [[unlikely]]
    contractBroken("UnionFind", n, n);
  return n;
}
// A walk to a's root, which a forest whose arrays only the class has
// changed always ends.
inline void expectRoot(const int* parent, int a, int rootA) {
  int root = a;
  while (parent[root] != root) root = parent[root];
  if (root != rootA) [[unlikely]]
    notTheRoot(a, rootA, root);
}
#else
inline void expectNode(const char*, int, int) {}
inline int expectCount(int n) { return n; }
inline void expectRoot(const int*, int, int) {}
#endif

// Throws std::out_of_range, naming member, the pair's index and its node,
// if a pair has a node outside 0 … n-1: the bulk members' check.
void checkPairs(const char* member, std::span<const std::pair<int, int> > pairs,
                int n);

// A node array of n elements, left for the constructor to fill; a negative
// n throws std::invalid_argument.
std::unique_ptr<int[]> allocateNodes(int n);
// Prints the construction line, unless quiet, and fills the arrays.
void start(UnionFind& uf);
// The stream of a quiet structure, which discards what it is given.
std::ostream& discarded();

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

// The roots of a and b, a's found first, adding the links walked to links.
struct RootPair {
  int a, b;
};
inline RootPair findRoots(int* parent, int a, int b, std::int64_t& links) {
  const int rootA = findRoot(parent, a, links);
  const int rootB = findRoot(parent, b, links);
  return {rootA, rootB};
}

// The same, with one update of the structure's counter.
inline RootPair findRoots(UnionFind& uf, int a, int b) {
  std::int64_t links = 0;
  const RootPair roots = findRoots(uf.parents.get(), a, b, links);
  uf.getParentCount += links;
  return roots;
}

// Hangs the smaller of two different roots under the larger, the first on a
// tie, and returns the root that stays.
inline int linkRoots(int* parent, int* size, int rootA, int rootB) {
  const bool swap = size[rootA] < size[rootB];
  const int winner = swap ? rootB : rootA;
  const int loser = swap ? rootA : rootB;
  parent[loser] = winner;
  size[winner] += size[loser];
  size[loser] = 0;
  return winner;
}

// The same, one group fewer.
inline int mergeRoots(UnionFind& uf, int rootA, int rootB) {
  --uf.groupCount;
  return linkRoots(uf.parents.get(), uf.groupSize.get(), rootA, rootB);
}

// The traced forms, kept out of line so the untraced paths stay small.
void traceFind(std::ostream& out, int a);
int unifyTraced(UnionFind& uf, int a, int b);
bool isConnectedTraced(UnionFind& uf, int a, int b);

}  // namespace unionfind_detail

inline UnionFind::UnionFind(int n, bool _debug, std::ostream& _out)
    : N(unionfind_detail::expectCount(n)),
      // Both arrays are allocated before anything is printed, so a failed
      // allocation leaves neither output nor a half-built structure.
      parents(unionfind_detail::allocateNodes(n)),
      groupSize(unionfind_detail::allocateNodes(n)),
      groupCount(n),
      debug(_debug),
      compareCount(0),
      getParentCount(0),
      out(_out) {
  unionfind_detail::start(*this);
}

inline UnionFind::UnionFind(int n, Quiet)
    : UnionFind(n, false, unionfind_detail::discarded()) {}

inline int UnionFind::getGroup(int a) {
  unionfind_detail::expectNode("getGroup", a, N);
  if (debug) [[unlikely]]
    unionfind_detail::traceFind(out, a);
  return unionfind_detail::findRoot(parents.get(), a, getParentCount);
}

inline void UnionFind::doCompress(int a, int rootA) {
  unionfind_detail::expectNode("doCompress", a, N);
  unionfind_detail::expectNode("doCompress", rootA, N);
  unionfind_detail::expectRoot(parents.get(), a, rootA);
  unionfind_detail::compressPath(parents.get(), a, rootA);
}

// Untraced, unify and isConnected make both finds with the link count in a
// register: the fewer instructions an operation takes, the more of the next
// one the processor can start while a cache miss is outstanding.
inline int UnionFind::unify(int a, int b) {
  unionfind_detail::expectNode("unify", a, N);
  unionfind_detail::expectNode("unify", b, N);
  if (debug) [[unlikely]]
    return unionfind_detail::unifyTraced(*this, a, b);
  const auto roots = unionfind_detail::findRoots(*this, a, b);
  return roots.a == roots.b
             ? roots.a
             : unionfind_detail::mergeRoots(*this, roots.a, roots.b);
}

inline bool UnionFind::isConnected(int a, int b) {
  unionfind_detail::expectNode("isConnected", a, N);
  unionfind_detail::expectNode("isConnected", b, N);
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
