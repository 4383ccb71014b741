// SPDX-License-Identifier: MIT
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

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

// Discards everything, keeping the stream good.
class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize size) override {
    return size;
  }
};

bool isQuiet(const UnionFind& uf) {
  return &uf.out == &unionfind_detail::discarded();
}

}  // namespace

namespace unionfind_detail {

void contractBroken(const char* member, int value, int n) {
  if (value < 0 && value == n)
    std::fprintf(stderr, "UnionFind::%s: the node count %d is negative\n",
                 member, value);
  else
    std::fprintf(stderr,
                 "UnionFind::%s: node %d is out of range for %d nodes\n",
                 member, value, n);
  std::abort();
}

// The scan is one pass that only keeps the largest node, as unsigned so
// that a negative one is largest, two pairs a step (a compiler at -O2 may
// not vectorise it: at 10^7 pairs the scalar loop took 1.2 ns a pair, this
// 0.7, which is the memory's pace); the
// pair is looked for once the scan has found there is one.
void checkPairs(const char* member, std::span<const std::pair<int, int>> pairs,
                int n) {
  using Four [[gnu::vector_size(16), gnu::aligned(4), gnu::may_alias]] =
      unsigned;
  const auto limit = static_cast<unsigned>(n);
  const std::size_t whole = pairs.size() - pairs.size() % 2;
  Four largestFour = {0, 0, 0, 0};
  for (std::size_t i = 0; i < whole; i += 2) {
    const Four nodes = *reinterpret_cast<const Four*>(&pairs[i]);
    largestFour = nodes > largestFour ? nodes : largestFour;
  }
  unsigned largest = std::max(
      {largestFour[0], largestFour[1], largestFour[2], largestFour[3]});
  if (whole != pairs.size())
    largest = std::max({largest, static_cast<unsigned>(pairs.back().first),
                        static_cast<unsigned>(pairs.back().second)});
  if (pairs.empty() || largest < limit) return;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto [a, b] = pairs[i];
    const int node = static_cast<unsigned>(a) >= limit ? a : b;
    if (static_cast<unsigned>(node) < limit) continue;
    throw std::out_of_range("UnionFind::" + std::string(member) + ": pair " +
                            std::to_string(i) + " has node " +
                            std::to_string(node) + ", out of range for " +
                            std::to_string(n) + " nodes");
  }
}

std::unique_ptr<int[]> allocateNodes(int n) {
  if (n < 0)
    throw std::invalid_argument("UnionFind: the node count " +
                                std::to_string(n) + " is negative");
  // Left uninitialised (start() writes them) as make_unique_for_overwrite
  // would, which not every library has.
  return std::unique_ptr<int[]>(new int[static_cast<std::size_t>(n)]);
}

void start(UnionFind& uf) {
  if (!isQuiet(uf))
    uf.out << transcript::kCreating << uf.N << transcript::kNodes << std::endl;
  initialise(uf.parents.get(), uf.groupSize.get(),
             static_cast<std::size_t>(uf.N));
}

std::ostream& discarded() {
  static DiscardingBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

}  // namespace unionfind_detail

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
  unionfind_detail::checkPairs("unifyAll", pairs, N);
  visitLoadingAhead<3, true>(
      parents.get(), groupSize.get(), N, pairs,
      [&](std::size_t i) { unify(pairs[i].first, pairs[i].second); });
}

std::vector<bool> UnionFind::isConnectedAll(
    std::span<const std::pair<int, int>> pairs) {
  unionfind_detail::checkPairs("isConnectedAll", pairs, N);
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
  if (connected.size() != pairs.size())
    throw std::invalid_argument(
        "UnionFind::isConnectedAll: " + std::to_string(connected.size()) +
        " places for the answers to " + std::to_string(pairs.size()) +
        " pairs");
  unionfind_detail::checkPairs("isConnectedAll", pairs, N);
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
  if (!isQuiet(*this)) printParents(out);
}

void UnionFind::printParents(std::ostream& to) const {
  ListingWriter line(to);
  line.text(transcript::kParentsHeading);
  for (int x = 0; x < N; ++x) line.entry(x, parents[x]);
  line.endLine();
}

void UnionFind::printGroups() {
  if (!isQuiet(*this)) printGroups(out);
}

void UnionFind::printGroups(std::ostream& to) const {
  ListingWriter line(to);
  line.text(transcript::kGroupsHeading);
  for (int x = 0; x < N; ++x) {
    if (groupSize[x] != 0) line.entry(x, groupSize[x]);
  }
  line.endLine();
}
