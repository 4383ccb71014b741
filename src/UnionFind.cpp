// SPDX-License-Identifier: MIT
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>

#include "ListingWriter.h"
#include "Transcript.h"

namespace {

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
  out << transcript::kCreating << n << transcript::kNodes << std::endl;
  initialise(parents.get(), groupSize.get(), static_cast<std::size_t>(n));
}

namespace {

// The bulk members load ahead in stages. A pair kDistance·s places ahead is
// at stage s: at the last stage its nodes' parent links are prefetched, and
// at each stage nearer the pair, the node guessed so far on each endpoint's
// path to its root is advanced one link, reading the link fetched a stage
// before and prefetching the next one (or, at a root, its group size, which
// a union reads). The guesses may be stale by the time the pair's turn
// comes, since the pairs between change links; they only decide what is
// loaded early, never a result.
// Below kStagedFrom nodes the arrays mostly sit in the caches, where the
// stages' own loads cost more than they save, and one prefetch of each
// pair's parent links, kLookAhead pairs ahead, is what pays.
constexpr std::size_t kDistance = 8;
constexpr int kStagedFrom = 1 << 21;
constexpr std::size_t kLookAhead = 16;

// One prefetch of each pair's parent links, kLookAhead pairs ahead.
class NearLoads {
 public:
  NearLoads(const int* parent, std::span<const std::pair<int, int>> pairs)
      : parent_(parent), pairs_(pairs) {}
  void advance(std::size_t i) const {
    if (i + kLookAhead >= pairs_.size()) return;
    __builtin_prefetch(parent_ + pairs_[i + kLookAhead].first);
    __builtin_prefetch(parent_ + pairs_[i + kLookAhead].second);
  }

 private:
  const int* parent_;
  std::span<const std::pair<int, int>> pairs_;
};

template <std::size_t kStages, bool kSizes>
class StagedLoads {
 public:
  StagedLoads(const int* parent, const int* size,
              std::span<const std::pair<int, int>> pairs)
      : parent_(parent), size_(size), pairs_(pairs) {}

  // Moves every pair ahead of pair i one stage on.
  void advance(std::size_t i) {
    for (std::size_t stage = 1; stage < kStages; ++stage) {
      const std::size_t j = i + stage * kDistance;
      if (j >= pairs_.size()) return;
      Guess& guess = ring_[j % kRing];
      guess.a = climb(guess.a);
      guess.b = climb(guess.b);
    }
    const std::size_t j = i + kStages * kDistance;
    if (j >= pairs_.size()) return;
    ring_[j % kRing] = {pairs_[j].first, pairs_[j].second};
    __builtin_prefetch(parent_ + pairs_[j].first);
    __builtin_prefetch(parent_ + pairs_[j].second);
  }

 private:
  static constexpr std::size_t kRing = 64;
  static_assert(kRing > kStages * kDistance);
  struct Guess {
    int a = 0, b = 0;
  };

  int climb(int node) const {
    const int up = parent_[node];
    if (up != node) {
      __builtin_prefetch(parent_ + up);
    } else if (kSizes) {
      __builtin_prefetch(size_ + node);
    }
    return up;
  }

  const int* parent_;
  const int* size_;
  std::span<const std::pair<int, int>> pairs_;
  Guess ring_[kRing];
};

// Calls visit(i) for every pair i, in order, loading ahead as far as the
// size of the arrays calls for: kStages levels up the paths of later pairs,
// and their group sizes when kSizes, beyond the caches; one level below.
template <std::size_t kStages, bool kSizes, typename Visit>
void visitLoadingAhead(const int* parent, const int* size, int nodes,
                       std::span<const std::pair<int, int>> pairs,
                       Visit visit) {
  auto run = [&](auto ahead) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      ahead.advance(i);
      visit(i);
    }
  };
  if (nodes >= kStagedFrom) {
    run(StagedLoads<kStages, kSizes>(parent, size, pairs));
  } else {
    run(NearLoads(parent, pairs));
  }
}

}  // namespace

void UnionFind::unifyAll(std::span<const std::pair<int, int>> pairs) {
  visitLoadingAhead<3, true>(
      parents.get(), groupSize.get(), N, pairs,
      [&](std::size_t i) { unify(pairs[i].first, pairs[i].second); });
}

std::vector<bool> UnionFind::isConnectedAll(
    std::span<const std::pair<int, int>> pairs) {
  std::vector<bool> connected(pairs.size());
  // In blocks through a plain array, whose elements the loop can write.
  constexpr std::size_t kBlock = 1024;
  bool block[kBlock];
  visitLoadingAhead<2, false>(
      parents.get(), groupSize.get(), N, pairs, [&](std::size_t i) {
        block[i % kBlock] = isConnected(pairs[i].first, pairs[i].second);
        if (i % kBlock != kBlock - 1 && i + 1 != pairs.size()) return;
        const std::size_t start = i - i % kBlock;
        for (std::size_t j = start; j <= i; ++j)
          connected[j] = block[j - start];
      });
  return connected;
}

void UnionFind::isConnectedAll(std::span<const std::pair<int, int>> pairs,
                               std::span<bool> connected) {
  assert(connected.size() >= pairs.size());
  visitLoadingAhead<2, false>(
      parents.get(), groupSize.get(), N, pairs, [&](std::size_t i) {
        connected[i] = isConnected(pairs[i].first, pairs[i].second);
      });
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
