// SPDX-License-Identifier: MIT
#include <sys/mman.h>
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>

#include "ListingWriter.h"
#include "Transcript.h"

namespace {

// Advisory only: asks for transparent huge pages under a large array before
// it is first touched, so random finds over millions of nodes miss the TLB far
// less. Where the system cannot do that, nothing is asked.
void adviseHugePages([[maybe_unused]] const int* array,
                     [[maybe_unused]] std::size_t count) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(array);
  const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = (start + count * sizeof(int)) & ~(kHugePage - 1);
  if (end > begin) {
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
#endif
}

// Sets parent[i] = i and size[i] = 1 for every node: one array after the
// other, so that the first touch of the pages is one stream at a time, and
// four nodes a store (the width every x86-64 and WebAssembly SIMD has), since
// a compiler at -O2 may not vectorise the loops.
void initialise(int* parent, int* size, std::size_t n) {
  // Four ints stored anywhere an int may be, as the ints they are.
  using Four [[gnu::vector_size(16), gnu::aligned(4), gnu::may_alias]] = int;
  constexpr std::size_t kWidth = 4;
  const std::size_t whole = n - n % kWidth;
  Four index = {0, 1, 2, 3};
  const Four step = {4, 4, 4, 4};
  for (std::size_t i = 0; i < whole; i += kWidth) {
    *reinterpret_cast<Four*>(parent + i) = index;
    index += step;
  }
  for (std::size_t i = whole; i < n; ++i) parent[i] = static_cast<int>(i);
  const Four one = {1, 1, 1, 1};
  for (std::size_t i = 0; i < whole; i += kWidth)
    *reinterpret_cast<Four*>(size + i) = one;
  for (std::size_t i = whole; i < n; ++i) size[i] = 1;
}

[[gnu::cold]] void traceResult(std::ostream& out, std::string_view call, int a,
                               int b, int root) {
  out << call << a << transcript::kComma << b << transcript::kEquals << root
      << std::endl;
}

}  // namespace

UnionFind::UnionFind(int n, bool _debug, std::ostream& _out)
    : N(n),
      // Both arrays are allocated before anything is printed, so a failed
      // allocation leaves neither output nor a half-built structure.
      // Left uninitialised (initialise() writes them) as
      // make_unique_for_overwrite would, which not every library has.
      parents(new int[static_cast<std::size_t>(n)]),
      groupSize(new int[static_cast<std::size_t>(n)]),
      groupCount(n),
      debug(_debug),
      compareCount(0),
      getParentCount(0),
      out(_out) {
  adviseHugePages(parents.get(), static_cast<std::size_t>(n));
  adviseHugePages(groupSize.get(), static_cast<std::size_t>(n));
  out << transcript::kCreating << n << transcript::kNodes << std::endl;
  initialise(parents.get(), groupSize.get(), static_cast<std::size_t>(n));
}

namespace {

// How many pairs ahead the bulk members start loading a pair's parent
// links: far enough for the loads to arrive in time, near enough that they
// are still in the cache when the pair's turn comes. (Loading the
// grandparents too, half as far ahead, measured no better.)
constexpr std::size_t kLookAhead = 16;

}  // namespace

// The prefetches stand in the loops themselves: in a helper function of
// their own, which has no other effect, GCC at -O2 removes the calls.
void UnionFind::unifyAll(std::span<const std::pair<int, int>> pairs) {
  const int* parent = parents.get();
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i + kLookAhead < pairs.size()) [[likely]] {
      __builtin_prefetch(parent + pairs[i + kLookAhead].first);
      __builtin_prefetch(parent + pairs[i + kLookAhead].second);
    }
    unify(pairs[i].first, pairs[i].second);
  }
}

std::vector<bool> UnionFind::isConnectedAll(
    std::span<const std::pair<int, int>> pairs) {
  std::vector<bool> connected(pairs.size());
  // In blocks through a plain array, whose elements the loop can write.
  constexpr std::size_t kBlock = 1024;
  bool block[kBlock];
  for (std::size_t start = 0; start < pairs.size(); start += kBlock) {
    const std::size_t count = std::min(kBlock, pairs.size() - start);
    isConnectedAll(pairs.subspan(start, count), std::span(block, count));
    for (std::size_t i = 0; i < count; ++i) connected[start + i] = block[i];
  }
  return connected;
}

void UnionFind::isConnectedAll(std::span<const std::pair<int, int>> pairs,
                               std::span<bool> connected) {
  assert(connected.size() >= pairs.size());
  const int* parent = parents.get();
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i + kLookAhead < pairs.size()) [[likely]] {
      __builtin_prefetch(parent + pairs[i + kLookAhead].first);
      __builtin_prefetch(parent + pairs[i + kLookAhead].second);
    }
    connected[i] = isConnected(pairs[i].first, pairs[i].second);
  }
}

namespace unionfind_detail {

[[gnu::cold]] void traceFind(std::ostream& out, int a) {
  out << transcript::kLookingFor << a << std::endl;
}

[[gnu::cold]] int unifyTraced(UnionFind& uf, int a, int b) {
  const int rootA = uf.getGroup(a);
  const int rootB = uf.getGroup(b);
  if (rootA == rootB) {
    uf.out << transcript::kAbort << a << transcript::kAnd << b
           << transcript::kSameParent << rootA << std::endl;
    traceResult(uf.out, transcript::kUnifyCall, a, b, rootA);
    return rootA;
  }
  const int root = mergeRoots(uf, rootA, rootB);
  traceResult(uf.out, transcript::kUnionCall, a, b, root);
  return root;
}

[[gnu::cold]] bool isConnectedTraced(UnionFind& uf, int a, int b) {
  const int rootA = uf.getGroup(a);
  return rootA == uf.getGroup(b);
}

}  // namespace unionfind_detail

void UnionFind::printParents() {
  ListingWriter line(out);
  line.text(transcript::kParentsHeading);
  for (int x = 0; x < N; ++x) line.entry(x, parents[x]);
  line.endLine();
}

void UnionFind::printGroups() {
  ListingWriter line(out);
  line.text(transcript::kGroupsHeading);
  for (int x = 0; x < N; ++x) {
    if (groupSize[x] != 0) line.entry(x, groupSize[x]);
  }
  line.endLine();
}
