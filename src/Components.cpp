// SPDX-License-Identifier: MIT
// unionfind::components: the groups of a batch of pairs, on every core. Rem's
// algorithm with splicing (the fastest sequential union-find in Patwary, Blair
// and Manne's experiments, 2010) links each node only ever to a smaller one,
// so its links can be made by compare-and-swap with no locks, as ConnectIt's
// UniteRemCAS does (Dhulipala, Hong and Shun, 2021).
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Below this many pairs, or with one worker, the sequential path runs:
// starting threads costs more than they save.
constexpr std::size_t kParallelFrom = 1 << 16;
// Each worker is given at least this many pairs.
constexpr std::size_t kPairsPerWorker = 1 << 15;
// Work is handed out in chunks of this many pairs or nodes, so that a worker
// that is slowed down (by a busy machine) holds up no one.
constexpr std::size_t kChunk = 1 << 12;
// The sequential loop over the pairs prefetches a pair's parent links this
// far ahead, and the labels' pass a node's parent (the workers' unions go
// in rounds instead: see uniteInRounds).
constexpr std::size_t kLookAhead = 16;

// The forest's one rule: every link points at a smaller node (parent[x] < x
// but at a root), so a root is its group's least node and no link can make a
// cycle, whatever order the links are made in.

// Joins the groups of x and y: walks up from both, always from the side
// whose parent is larger, splicing that side's link over to the other's
// parent (which joins the two paths early and shortens them), until both
// meet or one side reaches a root, which is linked.
void unite(int* parent, int x, int y) {
  int rx = x, ry = y;
  while (parent[rx] != parent[ry]) {
    if (parent[rx] < parent[ry]) std::swap(rx, ry);
    const int up = parent[rx];
    parent[rx] = parent[ry];
    if (up == rx) return;
    rx = up;
  }
}

// The same, among threads, on links that are read atomically and changed
// only by a compare-and-swap from the value they were read as, so that they
// keep pointing at ever smaller nodes. A failed splice loses nothing
// (another thread shortened the link); a failed root link tries again.
using Link = std::atomic_ref<int>;
static_assert(Link::is_always_lock_free);

// One step of such a walk: reads both links, splices the larger one over to
// the smaller and moves that side up. Returns whether the walk goes on; its
// next link is then prefetched, to be read a round later.
struct Walk {
  int x, y;
};

bool stepConcurrently(int* parent, Walk& walk) {
  int upX = Link(parent[walk.x]).load(std::memory_order_acquire);
  int upY = Link(parent[walk.y]).load(std::memory_order_acquire);
  if (upX == upY) return false;
  if (upX < upY) {
    std::swap(walk.x, walk.y);
    std::swap(upX, upY);
  }
  int expected = upX;
  const bool linked =
      Link(parent[walk.x])
          .compare_exchange_strong(expected, upY, std::memory_order_acq_rel,
                                   std::memory_order_acquire);
  if (upX != walk.x) {
    walk.x = upX;
    __builtin_prefetch(parent + upX);
    return true;
  }
  return !linked;
}

// Joins the pairs in rounds: kRound walks are under way at once, and each
// round takes every walk one step. A walk's next links were prefetched a
// round before it reads them, so the misses of the steps after the first
// overlap across pairs, where one walk at a time waited on each behind its
// compare-and-swap (whose lock lets no later load start before it ends). A
// finished walk's place takes the next pair, whose links it prefetches.
constexpr std::size_t kRound = 32;

void uniteInRounds(int* parent, std::span<const std::pair<int, int>> pairs) {
  Walk walks[kRound];
  std::size_t underWay = 0, next = 0;
  const auto startWalk = [&](Walk& walk) {
    walk = {pairs[next].first, pairs[next].second};
    ++next;
    __builtin_prefetch(parent + walk.x);
    __builtin_prefetch(parent + walk.y);
  };
  while (underWay < kRound && next < pairs.size()) startWalk(walks[underWay++]);
  while (underWay > 0) {
    for (std::size_t k = 0; k < underWay;) {
      if (stepConcurrently(parent, walks[k])) {
        ++k;
      } else if (next < pairs.size()) {
        startWalk(walks[k++]);
      } else {
        walks[k] = walks[--underWay];
      }
    }
  }
}

// The labels of a finished forest, in place: since parent[x] <= x, the
// parent's label is final by the time x comes.
void labelInOrder(int* parent, std::size_t n) {
  for (std::size_t x = 0; x < n; ++x) parent[x] = parent[parent[x]];
}

void componentsInOrder(std::span<int> labels,
                       std::span<const std::pair<int, int>> pairs) {
  int* parent = labels.data();
  std::iota(labels.begin(), labels.end(), 0);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i + kLookAhead < pairs.size()) {
      __builtin_prefetch(parent + pairs[i + kLookAhead].first);
      __builtin_prefetch(parent + pairs[i + kLookAhead].second);
    }
    unite(parent, pairs[i].first, pairs[i].second);
  }
  labelInOrder(parent, labels.size());
}

// Runs work(begin, end) over 0 … count-1 in chunks (of kChunk unless
// given), on the calling thread and up to workers - 1 more, and returns when
// all are done. Where a thread cannot be started (a process limit), the others
// take its share.
template <typename Work>
void shareOut(unsigned workers, std::size_t count, Work work,
              std::size_t chunk = kChunk) {
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (;;) {
      const std::size_t begin =
          next.fetch_add(chunk, std::memory_order_relaxed);
      if (begin >= count) return;
      work(begin, std::min(count, begin + chunk));
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  try {
    while (threads.size() + 1 < workers) threads.emplace_back(worker);
  } catch (const std::system_error&) {
  }
  worker();
  for (std::thread& thread : threads) thread.join();
}

// The links are the labels, in place: every node its own root (the labels'
// memory first touched by all the workers, not one, each in one run of
// pages: at 10^7 nodes, chunks of kChunk, whose page faults meet in the
// same page tables, took 7.7 ms against 2.4), the pairs joined, then
// each node's link pointed at its root. Each worker checks a chunk of pairs
// just before it joins them and joins none of a chunk that has a node out of
// range; then checkPairs names the first such pair.
void componentsConcurrently(std::span<int> labels,
                            std::span<const std::pair<int, int>> pairs,
                            unsigned workers) {
  int* parent = labels.data();
  const int n = static_cast<int>(labels.size());
  shareOut(
      workers, labels.size(),
      [&](std::size_t begin, std::size_t end) {
        std::iota(parent + begin, parent + end, static_cast<int>(begin));
      },
      (labels.size() + workers - 1) / workers);
  std::atomic<bool> outOfRange{false};
  shareOut(workers, pairs.size(), [&](std::size_t begin, std::size_t end) {
    if (unionfind_detail::anyOutOfRange(pairs.subspan(begin, end - begin), n)) {
      outOfRange.store(true, std::memory_order_relaxed);
      return;
    }
    uniteInRounds(parent, pairs.subspan(begin, end - begin));
  });
  if (outOfRange.load())
    unionfind_detail::checkPairs("unionfind", "components", pairs, n);
  // The links that other workers point at their roots meanwhile stay links
  // up the same path. Each walk's first step is prefetched kLookAhead nodes
  // ahead (at 10^7 nodes the pass took 5.2 ms against 7.2 without).
  shareOut(workers, labels.size(), [&](std::size_t begin, std::size_t end) {
    for (std::size_t x = begin; x < end; ++x) {
      if (x + kLookAhead < end)
        __builtin_prefetch(
            parent +
            Link(parent[x + kLookAhead]).load(std::memory_order_relaxed));
      int root = static_cast<int>(x);
      for (int up;
           (up = Link(parent[root]).load(std::memory_order_relaxed)) != root;)
        root = up;
      Link(parent[x]).store(root, std::memory_order_relaxed);
    }
  });
}

void refuseNegative(int n) {
  if (n < 0)
    throw std::invalid_argument("unionfind::components: the node count " +
                                std::to_string(n) + " is negative");
}

unsigned workersFor(unsigned threads, std::size_t pairs) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  if (pairs < kParallelFrom) return 1;
  return static_cast<unsigned>(
      std::min<std::size_t>(threads, pairs / kPairsPerWorker));
}

}  // namespace

namespace unionfind {

void components(int n, std::span<const std::pair<int, int>> pairs,
                std::span<int> labels, unsigned threads) {
  refuseNegative(n);
  if (labels.size() != static_cast<std::size_t>(n))
    throw std::invalid_argument(
        "unionfind::components: " + std::to_string(labels.size()) +
        " places for the labels of " + std::to_string(n) + " nodes");
  const auto x = reinterpret_cast<std::uintptr_t>(labels.data());
  const auto y = reinterpret_cast<std::uintptr_t>(pairs.data());
  if (!labels.empty() && !pairs.empty() && x < y + pairs.size_bytes() &&
      y < x + labels.size_bytes())
    throw std::invalid_argument(
        "unionfind::components: the labels overlap the pairs");
  const unsigned workers = workersFor(threads, pairs.size());
  if (workers <= 1) {
    unionfind_detail::checkPairs("unionfind", "components", pairs, n);
    componentsInOrder(labels, pairs);
  } else {
    componentsConcurrently(labels, pairs, workers);
  }
}

std::vector<int> components(int n, std::span<const std::pair<int, int>> pairs,
                            unsigned threads) {
  refuseNegative(n);
  std::vector<int> labels(static_cast<std::size_t>(n));
  components(n, pairs, labels, threads);
  return labels;
}

}  // namespace unionfind
