// SPDX-License-Identifier: MIT
// The class's operations, defined in the header so that a caller's loop
// inlines them; only their traced forms, the bulk members (whose loop is the
// library's own, with the finds inlined in it), construction, the listings
// and the other scans live in the library.
// Included by <unionfind/UnionFind.h> alone. unionfind_detail is not part of
// the interface: it may change at any time.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <utility>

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

// Throws std::out_of_range, naming scope::member, the pair's index and its
// node, if a pair has a node outside 0 … n-1: the bulk members' and
// unionfind::components' check.
void checkPairs(const char* scope, const char* member,
                std::span<const std::pair<int, int> > pairs, int n);
// Whether a pair has a node outside 0 … n-1: the same check, naming nothing.
bool anyOutOfRange(std::span<const std::pair<int, int> > pairs, int n);

// A node array of n elements, from new[], left for the constructor to fill;
// a negative n throws std::invalid_argument. Returned bare, in a register:
// a std::unique_ptr would be returned through the address of the
// structure's own field, which would then have escaped.
int* allocateNodes(int n);
// Prints the construction line to out, unless it is the quiet stream, and
// fills the n nodes' arrays. Neither this nor any other call out of line is
// given the structure itself: a structure whose address no call has seen
// keeps its fields in registers through a caller's loop.
void start(std::ostream& out, int* parent, int* size, int n);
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

// The rest of a find from a node at least two links under its root, whose
// grandparent is grand: the walk on up, counted, and the compression.
inline int findRootAbove(int* parent, int a, int grand, std::int64_t& links) {
  int root = grand;
  links += 2;
  for (int next = parent[root]; next != root; next = parent[root]) {
    root = next;
    ++links;
  }
  compressPath(parent, a, root);
  return root;
}

// Returns a's root, adding the links walked to links and compressing the
// path. Most nodes are roots or hang right under one; those return before the
// general walk.
inline int findRoot(int* parent, int a, std::int64_t& links) {
  const int up = parent[a];
  if (up == a) return a;
  const int grand = parent[up];
  if (grand == up) {
    ++links;
    return grand;
  }
  return findRootAbove(parent, a, grand, links);
}

// As findRoot, with a root and a node right under one taking the same
// path: a's parent's parent is the root then, and one branch, which a
// compressed forest rarely takes, leads to the general walk. The second load
// costs less than the mispredictions of findRoot's branch on whether a is a
// root, which random queries make about one find in three.
inline int findRootFlat(int* parent, int a, std::int64_t& links) {
  const int up = parent[a];
  const int root = parent[up];
  if (root != up) [[unlikely]]
    return findRootAbove(parent, a, root, links);
  links += up != a;
  return root;
}

// The roots of a and b, a's found first, adding the links walked to links;
// by findRootFlat when kFlat.
struct RootPair {
  int a, b;
};
template <bool kFlat = false>
inline RootPair findRoots(int* parent, int a, int b, std::int64_t& links) {
  if constexpr (kFlat) {
    const int rootA = findRootFlat(parent, a, links);
    return {rootA, findRootFlat(parent, b, links)};
  } else {
    const int rootA = findRoot(parent, a, links);
    return {rootA, findRoot(parent, b, links)};
  }
}

// Of two different roots, the one that stays when they merge: the larger
// group's, the first on a tie.
inline bool secondWins(const int* size, int rootA, int rootB) {
  return size[rootA] < size[rootB];
}

// Hangs the smaller of two different roots under the larger, the first on a
// tie, and returns the root that stays.
inline int linkRoots(int* parent, int* size, int rootA, int rootB) {
  const bool swap = secondWins(size, rootA, rootB);
  const int winner = swap ? rootB : rootA;
  const int loser = swap ? rootA : rootB;
  parent[loser] = winner;
  size[winner] += size[loser];
  size[loser] = 0;
  return winner;
}

// The traced forms, kept out of line so the untraced paths stay small. They
// are given the arrays and the stream, not the structure, and return what
// its counters need, which the inline caller adds. They print every line
// before they change anything, so that a stream that throws leaves the
// structure, its counters with it, as it was.
void traceFind(std::ostream& out, int a);
struct TracedUnion {
  std::int64_t links;  // walked by the two finds
  int root;            // of the merged group
  bool merged;         // whether the groups were two
};
TracedUnion unifyTraced(std::ostream& out, int* parent, int* size, int a,
                        int b);
struct TracedQuery {
  std::int64_t links;
  bool connected;
};
TracedQuery isConnectedTraced(std::ostream& out, int* parent, int a, int b);

}  // namespace unionfind_detail

inline UnionFind::UnionFind(int n, bool _debug, std::ostream& _out)
    : N(unionfind_detail::expectCount(n)),
      // Both arrays are allocated before anything is printed, so a failed
      // allocation leaves neither output nor a half-built structure.
      parents(std::unique_ptr<int[]>(unionfind_detail::allocateNodes(n))),
      groupSize(std::unique_ptr<int[]>(unionfind_detail::allocateNodes(n))),
      groupCount(n),
      debug(_debug),
      compareCount(0),
      getParentCount(0),
      out(&_out) {
  unionfind_detail::start(*out, parents.get(), groupSize.get(), N);
}

inline UnionFind::UnionFind(int n, Quiet)
    : UnionFind(n, false, unionfind_detail::discarded()) {}

inline UnionFind::UnionFind(UnionFind&& from) noexcept
    : N(std::exchange(from.N, 0)),
      parents(std::move(from.parents)),
      groupSize(std::move(from.groupSize)),
      groupCount(std::exchange(from.groupCount, 0)),
      debug(from.debug),
      compareCount(std::exchange(from.compareCount, 0)),
      getParentCount(std::exchange(from.getParentCount, 0)),
      out(from.out) {}

inline UnionFind& UnionFind::operator=(UnionFind&& from) noexcept {
  if (this == &from) return *this;
  N = std::exchange(from.N, 0);
  parents = std::move(from.parents);
  groupSize = std::move(from.groupSize);
  groupCount = std::exchange(from.groupCount, 0);
  debug = from.debug;
  compareCount = std::exchange(from.compareCount, 0);
  getParentCount = std::exchange(from.getParentCount, 0);
  out = from.out;
  return *this;
}

// The members a caller's loop calls are always inlined: GCC at -O2 makes
// them calls of their own where a file calls them from several places, and
// a call keeps the structure's fields in memory.
[[gnu::always_inline]] inline int UnionFind::getGroup(int a) {
  unionfind_detail::expectNode("getGroup", a, N);
  if (debug) [[unlikely]]
    unionfind_detail::traceFind(*out, a);
  return unionfind_detail::findRoot(parents.get(), a, getParentCount);
}

[[gnu::always_inline]] inline int UnionFind::getGroupSize(int a) {
  unionfind_detail::expectNode("getGroupSize", a, N);
  return groupSize[getGroup(a)];
}

inline void UnionFind::doCompress(int a, int rootA) {
  unionfind_detail::expectNode("doCompress", a, N);
  unionfind_detail::expectNode("doCompress", rootA, N);
  unionfind_detail::expectRoot(parents.get(), a, rootA);
  unionfind_detail::compressPath(parents.get(), a, rootA);
}

// Untraced, unify and isConnected make both finds with the link count in a
// register: the fewer instructions an operation takes, the more of the next
// one the processor can start while a cache miss is outstanding. Both take
// the flat find at every size: on random pairs the branch on whether a node
// is a root is guessed wrong too often. Merges of equal groups root to root,
// where every find starts at a root and the branch is always guessed right,
// lose by it (the balanced workload in the performance notes).
[[gnu::always_inline]] inline int UnionFind::unify(int a, int b) {
  unionfind_detail::expectNode("unify", a, N);
  unionfind_detail::expectNode("unify", b, N);
  int* parent = parents.get();
  int* size = groupSize.get();
  if (debug) [[unlikely]] {
    const auto traced = unionfind_detail::unifyTraced(*out, parent, size, a, b);
    getParentCount += traced.links;
    groupCount -= traced.merged;
    return traced.root;
  }
  std::int64_t links = 0;
  const auto roots = unionfind_detail::findRoots<true>(parent, a, b, links);
  getParentCount += links;
  if (roots.a == roots.b) return roots.a;
  --groupCount;
  return unionfind_detail::linkRoots(parent, size, roots.a, roots.b);
}

[[gnu::always_inline]] inline bool UnionFind::isConnected(int a, int b) {
  unionfind_detail::expectNode("isConnected", a, N);
  unionfind_detail::expectNode("isConnected", b, N);
  int* parent = parents.get();
  if (debug) [[unlikely]] {
    const auto traced = unionfind_detail::isConnectedTraced(*out, parent, a, b);
    getParentCount += traced.links;
    return traced.connected;
  }
  std::int64_t links = 0;
  const auto roots = unionfind_detail::findRoots<true>(parent, a, b, links);
  getParentCount += links;
  return roots.a == roots.b;
}

inline int UnionFind::countGroups() {
  const int* parent = parents.get();
  int roots = 0;
  for (int i = 0; i < N; ++i) roots += parent[i] == i;
  compareCount += N;
  return roots;
}
