// SPDX-License-Identifier: MIT
// UnionFind: a disjoint-set forest over the nodes 0 … N-1, merged by size and
// looked up with full (two-pass) path compression; and unionfind::components,
// the same groups found on every core.
//
//   UnionFind uf(6, UnionFind::quiet);      // six groups of one, silent
//   uf.unify(0, 1);                         // one call at a time ...
//   uf.unifyAll({{2, 3}, {1, 3}});          // ... or a batch, faster
//   bool same = uf.isConnected(0, 2);       // true
//   int size = uf.getGroupSize(3);          // 4
//   auto groups = uf.groups();              // {{0, 1, 2, 3}, {4}, {5}}
//   int before = uf.groupCount;             // did a union merge? compare
//   uf.unify(4, 5);                         // groupCount before and after
//   uf.reset();                             // six groups of one again
//
// Costs, at each member below: getGroup, getGroupSize, unify and isConnected
// take amortised O(α(N)) time, unifyAll and isConnectedAll that for each
// pair; countGroups, reset and the listings are O(N) scans. The two arrays
// are allocated once, in the constructor; the members that return vectors
// allocate those, and nothing else allocates.
//
// Contracts: n >= 0, every node argument lies in 0 … N-1, doCompress is
// given a's own root, and the bulk members' spans do not overlap the
// structure's arrays or each other. What breaks them gets, by member:
// - the constructor, getGroup, getGroupSize, doCompress, unify and
//   isConnected: checked in the caller's own code, inline, when the caller
//   is built without NDEBUG or with UNIONFIND_HARDENED defined; a violation
//   prints one line naming the member and the value to standard error and
//   aborts. Otherwise they are not checked (a node out of range is undefined
//   behaviour), but for a negative n, which throws std::invalid_argument.
// - unifyAll, isConnectedAll, membersOf and components: always checked,
//   before anything changes; see each.
// Not checked in any build: arrays changed by the caller other than through
// the members (they are public, for reading), a structure used from two
// threads at once, or used after its lifetime or its stream's.
// Output goes to the stream given at construction, std::cout by default, or
// nowhere for a quiet structure; each line ends with '\n' and a flush. A
// listing formats through a 4 KiB buffer on the stack. The structure is
// single-threaded; it can be moved but not copied. Requires C++20.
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
  std::ostream* out;  // where the construction line, listings and trace go;
                      // never null

  // Builds n one-node groups and prints "UnionFind constructor: Creating n
  // nodes " to _out. Contract: n >= 0; a negative n is refused before
  // anything is allocated: the caller's debug or hardened build aborts,
  // naming it, and otherwise std::invalid_argument is thrown.
  // std::bad_alloc is thrown, having printed nothing, if the arrays cannot
  // be allocated. O(N): allocates and fills the two arrays, 8 bytes a node.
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

  // Moving hands the arrays, counters, tracing and stream over: O(1),
  // allocating nothing, never throwing. The structure moved from holds 0 nodes
  // and 0 groups, with its counters 0; its listings print their headings alone.
  UnionFind(UnionFind&& from) noexcept;
  UnionFind& operator=(UnionFind&& from) noexcept;
  // Always inlined: a destructor called out of line is given the structure's
  // address, and then every call in a caller's loop might change its fields.
  [[gnu::always_inline]] ~UnionFind() = default;

  // Returns the root of a's group, adds the number of links walked to
  // getParentCount and points every node on the walked path at the root.
  // Amortised O(α(N)). Contract: 0 <= a < N, checked in the caller's debug
  // or hardened build.
  int getGroup(int a);

  // Points every node on the path from a up to its root rootA at rootA, in
  // the path's length. Contract: a and rootA in 0 … N-1, and rootA a's root
  // (which a walk up from a checks), checked in the caller's debug or hardened
  // build. Another rootA would make a cycle, after which no find returns.
  void doCompress(int a, int rootA);

  // Returns the number of nodes in a's group: its root's groupSize, the
  // root found as getGroup finds it (counted, compressing, traced), so
  // amortised O(α(N)). Contract: 0 <= a < N, checked in the caller's debug or
  // hardened build.
  [[nodiscard]] int getGroupSize(int a);

  // Merges the groups of a and b, hanging the smaller root under the larger
  // (a's root wins a tie), and returns the root of the merged group. If a and
  // b already share a group, only the two finds' compression happens; to
  // learn whether a call merged, compare groupCount before and after.
  // Amortised O(α(N)). Contract: a and b in 0 … N-1, checked in the
  // caller's debug or hardened build.
  int unify(int a, int b);

  // Returns whether a and b share a group; a's find is made first.
  // Amortised O(α(N)). Contract: a and b in 0 … N-1, checked in the caller's
  // debug or hardened build.
  [[nodiscard]] bool isConnected(int a, int b);

  // Unifies every pair, in order, with exactly the result of calling unify
  // on each: the same arrays, groupCount, counters and, when tracing, trace
  // lines, in amortised O(α(N)) a pair and no allocation. Every pair is checked
  // first, in any build: a node out of range throws std::out_of_range, naming
  // the pair's index and the node, and pairs that lie in the structure's own
  // arrays, which the unions would change under them, throw
  // std::invalid_argument; either leaves the structure exactly as it was.
  // Once the arrays outgrow half the L2 cache it loads ahead while it works
  // on the current pair: the parent links of a pair a little way ahead and,
  // once they fill half the L3 cache, a few links up the paths of pairs
  // further ahead, which keeps many cache misses in flight. The caches are
  // read from the machine it runs on, once.
  void unifyAll(std::span<const std::pair<int, int> > pairs);
  // The same for pairs written in place: uf.unifyAll({{0, 1}, {2, 3}}).
  void unifyAll(std::initializer_list<std::pair<int, int> > pairs) {
    unifyAll(std::span(pairs.begin(), pairs.size()));
  }

  // Sets connected[i] to isConnected(pairs[i].first, pairs[i].second) for
  // every pair, in order, with exactly the effect of those calls, in
  // amortised O(α(N)) a pair and no allocation. Checked
  // first, in any build, as unifyAll is; besides, connected must hold
  // exactly one element for each pair, and overlap neither the pairs nor
  // the structure's arrays, or std::invalid_argument is thrown, with
  // nothing written and nothing changed.
  void isConnectedAll(std::span<const std::pair<int, int> > pairs,
                      std::span<bool> connected);
  // The same, returning the answers, one for each pair in order (the one
  // allocation).
  [[nodiscard]] std::vector<bool> isConnectedAll(
      std::span<const std::pair<int, int> > pairs);
  // The same for pairs written in place: uf.isConnectedAll({{0, 1}}).
  [[nodiscard]] std::vector<bool> isConnectedAll(
      std::initializer_list<std::pair<int, int> > pairs) {
    return isConnectedAll(std::span(pairs.begin(), pairs.size()));
  }

  // Returns the number of roots by scanning every node, O(N); adds N to
  // compareCount. No contract to check; groupCount holds the same number.
  [[nodiscard]] int countGroups();

  // Every group's members in ascending order, the groups ordered by their
  // least node. Neither compresses nor counts: O(N) time for a compressed
  // forest, O(N log N) at worst (union by size keeps every path within
  // log2 N links), and N ints of work memory besides the result.
  [[nodiscard]] std::vector<std::vector<int> > groups() const;

  // The members of a's group in ascending order. Neither compresses nor
  // counts: a walk like groups(), O(N) for a compressed forest and O(N log N)
  // at worst, allocating only the result. Checked
  // in any build: an a outside 0 … N-1 throws std::out_of_range.
  [[nodiscard]] std::vector<int> membersOf(int a) const;

  // Makes every node a group of its own again and sets groupCount to N and
  // both counters to 0, as construction does, but prints nothing and
  // allocates nothing: one structure serves many samples. O(N).
  void reset();

  // Prints "printParents(node#:parent#): " and "x:parent, " for every node,
  // to out (nothing, for a quiet structure) or to the stream given. O(N), no
  // allocation. No contract to check.
  void printParents();
  void printParents(std::ostream& to) const;

  // Prints "printGroups(id:size): " and "x:size, " for every root, to out
  // (nothing, for a quiet structure) or to the stream given. O(N), no
  // allocation. No contract to check.
  void printGroups();
  void printGroups(std::ostream& to) const;
};

namespace unionfind {

// Returns each node's label, the least node of its group, for the groups that
// unifyAll would make of the same pairs on n nodes (not its forest, nor its
// counters: no structure is involved). The pairs are shared out among threads
// workers, or as many as the hardware has for 0, and joined without locks
// (Rem's algorithm, splicing by compare-and-swap); the labels do not depend
// on the threads or their timing. One worker, or fewer than 2^16 pairs, takes
// the sequential path. O(n + m·α) work; allocates the labels and starts the
// threads, nothing else.
// Checked in any build: a negative n throws std::invalid_argument, before
// anything is allocated, and a node out of range std::out_of_range, naming
// the first such pair's index and its node. The sequential path checks
// every pair before it starts; the workers check each share of the pairs
// just before they join it, and join none of a share that holds a bad pair.
[[nodiscard]] std::vector<int> components(
    int n, std::span<const std::pair<int, int> > pairs, unsigned threads = 0);

// The same, writing the labels to the caller's labels, which must hold
// exactly n ints and not overlap the pairs (or std::invalid_argument is
// thrown, with nothing written). Allocates nothing but the threads, and
// fills the labels on all of them: memory not yet touched, as new int[n]
// gives it, is first touched there, where the vector form zeroes its labels
// on the calling thread first. On an exception the labels' contents are
// unspecified.
void components(int n, std::span<const std::pair<int, int> > pairs,
                std::span<int> labels, unsigned threads = 0);

}  // namespace unionfind

#include <unionfind/detail/UnionFindInline.h>

#endif  // C++20
