// UnionFind: a disjoint-set forest over the nodes 0 … N-1, merged by size and
// looked up with full (two-pass) path compression.
//
// Complexity: getGroup, unify and isConnected take amortised O(α(N)) time;
// countGroups, printParents and printGroups are O(N) scans. The two arrays are
// allocated once, in the constructor; no other operation allocates.
//
// Preconditions (none is checked): n >= 0, and every node argument lies in
// 0 … N-1. Output goes to std::cout; each line ends with '\n' and a flush.
// The structure is single-threaded and cannot be copied or moved.
#pragma once

#include <cstdint>
#include <memory>

class UnionFind {
 public:
  int N;                             // number of nodes, fixed at construction
  std::unique_ptr<int[]> parents;    // parents[i] == i exactly for roots
  std::unique_ptr<int[]> groupSize;  // group size for roots, 0 for the rest
  int groupCount;                    // number of groups
  bool debug;                        // trace every find and union
  std::int64_t compareCount;         // nodes examined by countGroups
  std::int64_t getParentCount;       // parent links followed by getGroup

  // Builds n one-node groups and prints "UnionFind constructor: Creating n
  // nodes ". Throws std::bad_alloc, having printed nothing, if the arrays
  // cannot be allocated (a negative n included).
  UnionFind(int n, bool _debug);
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
  bool isConnected(int a, int b);

  // Returns the number of roots by scanning every node; adds N to
  // compareCount (nothing when N is 0).
  int countGroups();

  // Prints "printParents(node#:parent#): " and "x:parent, " for every node.
  void printParents();

  // Prints "printGroups(id:size): " and "x:size, " for every root.
  void printGroups();
};
