#include "UnionFind.h"

#include <sys/mman.h>

#include <cstdint>
#include <iostream>
#include <utility>

#include "ListingWriter.h"

namespace {

// Asks for transparent huge pages under a large array before it is first
// touched: random finds over millions of nodes then miss the TLB far less.
void adviseHugePages(const int* array, std::size_t count) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(array);
  const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = (start + count * sizeof(int)) & ~(kHugePage - 1);
  if (end > begin) {
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
}

// The trace lines are kept out of line so the untraced paths stay small.
[[gnu::cold, gnu::noinline]] void traceFind(int a) {
  std::cout << "Looking for group id (root) of node " << a << std::endl;
}

[[gnu::cold, gnu::noinline]] void traceSameGroup(int a, int b, int root) {
  std::cout << "Abort: " << a << " and " << b
            << " already have the same parent which is " << root << std::endl;
  std::cout << "unify(" << a << ", " << b << ") = " << root << std::endl;
}

[[gnu::cold, gnu::noinline]] void traceMerge(int a, int b, int root) {
  std::cout << "unionUF(" << a << ", " << b << ") = " << root << std::endl;
}

}  // namespace

UnionFind::UnionFind(int n, bool _debug)
    : N(n),
      // Both arrays are allocated before anything is printed, so a failed
      // allocation leaves neither output nor a half-built structure.
      parents(
          std::make_unique_for_overwrite<int[]>(static_cast<std::size_t>(n))),
      groupSize(
          std::make_unique_for_overwrite<int[]>(static_cast<std::size_t>(n))),
      groupCount(n),
      debug(_debug),
      compareCount(0),
      getParentCount(0) {
  adviseHugePages(parents.get(), static_cast<std::size_t>(n));
  adviseHugePages(groupSize.get(), static_cast<std::size_t>(n));
  std::cout << "UnionFind constructor: Creating " << n << " nodes "
            << std::endl;
  for (int i = 0; i < n; ++i) {
    parents[i] = i;
    groupSize[i] = 1;
  }
}

// Points every node on the path from a up to rootA at rootA. A node already
// pointing at the root is not stored to, which keeps its cache line clean.
static inline void compressPath(int* parent, int a, int rootA) {
  int thisNode = a;
  while (thisNode != rootA) {
    const int next = parent[thisNode];
    if (next == rootA) break;
    parent[thisNode] = rootA;
    thisNode = next;
  }
}

// getGroup without tracing: walks to the root, adds the links walked to
// links and compresses the path. Most nodes are roots or hang right under one;
// those two cases return before the general walk.
static inline int findRoot(int* parent, int a, std::int64_t& links) {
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

int UnionFind::getGroup(int a) {
  if (debug) [[unlikely]]
    traceFind(a);
  return findRoot(parents.get(), a, getParentCount);
}

void UnionFind::doCompress(int a, int rootA) {
  compressPath(parents.get(), a, rootA);
}

// The two finds of unify and isConnected, a's first, with one update of the
// counter.
static inline std::pair<int, int> findRoots(UnionFind& uf, int a, int b) {
  std::int64_t links = 0;
  const int rootA = findRoot(uf.parents.get(), a, links);
  const int rootB = findRoot(uf.parents.get(), b, links);
  uf.getParentCount += links;
  return {rootA, rootB};
}

// Hangs the smaller of two different roots under the larger, the first on a
// tie, and returns the root that stays.
static inline int mergeRoots(UnionFind& uf, int rootA, int rootB) {
  int winner = rootA;
  int loser = rootB;
  if (uf.groupSize[rootA] < uf.groupSize[rootB]) {
    winner = rootB;
    loser = rootA;
  }
  uf.parents[loser] = winner;
  uf.groupSize[winner] += uf.groupSize[loser];
  uf.groupSize[loser] = 0;
  --uf.groupCount;
  return winner;
}

// The traced forms of unify and isConnected, out of the way of the untraced
// ones.
[[gnu::cold, gnu::noinline]] static int unifyTraced(UnionFind& uf, int a,
                                                    int b) {
  const int rootA = uf.getGroup(a);
  const int rootB = uf.getGroup(b);
  if (rootA == rootB) {
    traceSameGroup(a, b, rootA);
    return rootA;
  }
  const int root = mergeRoots(uf, rootA, rootB);
  traceMerge(a, b, root);
  return root;
}

[[gnu::cold, gnu::noinline]] static bool isConnectedTraced(UnionFind& uf, int a,
                                                           int b) {
  const int rootA = uf.getGroup(a);
  return rootA == uf.getGroup(b);
}

// Untraced, unify and isConnected make both finds inline with the link count
// in a register, and hand tracing to a tail call: the fewer instructions an
// operation takes, the more of the next one the processor can start while a
// cache miss is outstanding.

int UnionFind::unify(int a, int b) {
  if (debug) [[unlikely]]
    return unifyTraced(*this, a, b);
  const auto [rootA, rootB] = findRoots(*this, a, b);
  return rootA == rootB ? rootA : mergeRoots(*this, rootA, rootB);
}

bool UnionFind::isConnected(int a, int b) {
  if (debug) [[unlikely]]
    return isConnectedTraced(*this, a, b);
  const auto [rootA, rootB] = findRoots(*this, a, b);
  return rootA == rootB;
}

int UnionFind::countGroups() {
  const int* parent = parents.get();
  int roots = 0;
  for (int i = 0; i < N; ++i) roots += parent[i] == i;
  if (N > 0) compareCount += N;
  return roots;
}

void UnionFind::printParents() {
  ListingWriter line(std::cout);
  line.text("printParents(node#:parent#): ");
  for (int x = 0; x < N; ++x) line.entry(x, parents[x]);
  line.endLine();
}

void UnionFind::printGroups() {
  ListingWriter line(std::cout);
  line.text("printGroups(id:size): ");
  for (int x = 0; x < N; ++x) {
    if (groupSize[x] != 0) line.entry(x, groupSize[x]);
  }
  line.endLine();
}
