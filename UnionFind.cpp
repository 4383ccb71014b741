#include "UnionFind.h"

#include <iostream>

#include "ListingWriter.h"

namespace {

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
      parents(std::make_unique_for_overwrite<int[]>(static_cast<std::size_t>(n))),
      groupSize(std::make_unique_for_overwrite<int[]>(static_cast<std::size_t>(n))),
      groupCount(n),
      debug(_debug),
      compareCount(0),
      getParentCount(0) {
  std::cout << "UnionFind constructor: Creating " << n << " nodes " << std::endl;
  for (int i = 0; i < n; ++i) {
    parents[i] = i;
    groupSize[i] = 1;
  }
}

int UnionFind::getGroup(int a) {
  if (debug) traceFind(a);
  const int* parent = parents.get();
  int root = a;
  std::int64_t links = 0;
  while (parent[root] != root) {
    root = parent[root];
    ++links;
  }
  getParentCount += links;
  doCompress(a, root);
  return root;
}

void UnionFind::doCompress(int a, int rootA) {
  int* parent = parents.get();
  int thisNode = a;
  while (thisNode != rootA) {
    const int next = parent[thisNode];
    // A node already pointing at the root needs no store; skipping it keeps
    // the cache line clean on the common short paths.
    if (next == rootA) break;
    parent[thisNode] = rootA;
    thisNode = next;
  }
}

int UnionFind::unify(int a, int b) {
  // b's link is fetched while a's path is walked.
  __builtin_prefetch(&parents[b]);
  const int rootA = getGroup(a);
  const int rootB = getGroup(b);
  if (rootA == rootB) {
    if (debug) traceSameGroup(a, b, rootA);
    return rootA;
  }
  int winner = rootA;
  int loser = rootB;
  if (groupSize[rootA] < groupSize[rootB]) {
    winner = rootB;
    loser = rootA;
  }
  parents[loser] = winner;
  groupSize[winner] += groupSize[loser];
  groupSize[loser] = 0;
  --groupCount;
  if (debug) traceMerge(a, b, winner);
  return winner;
}

bool UnionFind::isConnected(int a, int b) {
  __builtin_prefetch(&parents[b]);
  const int rootA = getGroup(a);
  return rootA == getGroup(b);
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
