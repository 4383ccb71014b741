// SPDX-License-Identifier: MIT
// The bulk members, unifyAll and isConnectedAll: their check of a batch, and
// the loop that works through it loading ahead.
#include <fcntl.h>
#include <unionfind/UnionFind.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

// Whether two ranges of bytes share any, compared as addresses.
bool overlaps(const void* a, std::size_t aBytes, const void* b,
              std::size_t bBytes) {
  const auto x = reinterpret_cast<std::uintptr_t>(a);
  const auto y = reinterpret_cast<std::uintptr_t>(b);
  return aBytes != 0 && bBytes != 0 && x < y + bBytes && y < x + aBytes;
}

// The bulk members' check, before anything changes: every pair's nodes in
// range (std::out_of_range), and spans that overlap neither the
// structure's arrays, which the unions and compression write while the
// pairs are read, nor each other (std::invalid_argument).
void checkBatch(const UnionFind& uf, const char* member,
                std::span<const std::pair<int, int>> pairs,
                std::span<const bool> connected = {}) {
  unionfind_detail::checkPairs("UnionFind", member, pairs, uf.N);
  const std::size_t arrayBytes = sizeof(int) * static_cast<std::size_t>(uf.N);
  const auto refuse = [member](const char* what) {
    throw std::invalid_argument("UnionFind::" + std::string(member) + ": " +
                                what);
  };
  for (const int* array : {uf.parents.get(), uf.groupSize.get()}) {
    if (overlaps(pairs.data(), pairs.size_bytes(), array, arrayBytes))
      refuse("the pairs lie in the structure's own arrays");
    if (overlaps(connected.data(), connected.size_bytes(), array, arrayBytes))
      refuse("the answers lie in the structure's own arrays");
  }
  if (overlaps(connected.data(), connected.size_bytes(), pairs.data(),
               pairs.size_bytes()))
    refuse("the answers overlap the pairs");
}

}  // namespace

namespace unionfind_detail {

// One pass that only gathers, as unsigned so that a negative node counts
// as too large, whether any node reaches n: four pairs a step, in two
// vectors whose comparisons are independent, so that only an OR carries
// from step to step (a compiler at -O2 may not vectorise it; a scan that
// kept the largest node instead waited on its own maximum, 0.6 ns a pair
// with the pairs in the cache, against 0.2).
bool anyOutOfRange(std::span<const std::pair<int, int>> pairs, int n) {
  using Four [[gnu::vector_size(16), gnu::aligned(4), gnu::may_alias]] =
      unsigned;
  const auto limit = static_cast<unsigned>(n);
  const Four limits = {limit, limit, limit, limit};
  const std::size_t whole = pairs.size() - pairs.size() % 4;
  Four over = {0, 0, 0, 0}, alsoOver = {0, 0, 0, 0};
  for (std::size_t i = 0; i < whole; i += 4) {
    over |= *reinterpret_cast<const Four*>(&pairs[i]) >= limits;
    alsoOver |= *reinterpret_cast<const Four*>(&pairs[i + 2]) >= limits;
  }
  over |= alsoOver;
  bool found = (over[0] | over[1] | over[2] | over[3]) != 0;
  for (std::size_t i = whole; i < pairs.size(); ++i)
    found |= static_cast<unsigned>(pairs[i].first) >= limit ||
             static_cast<unsigned>(pairs[i].second) >= limit;
  return found;
}

// The pair is looked for once the scan has found there is one.
void checkPairs(const char* scope, const char* member,
                std::span<const std::pair<int, int>> pairs, int n) {
  if (!anyOutOfRange(pairs, n)) return;
  const auto limit = static_cast<unsigned>(n);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto [a, b] = pairs[i];
    const int node = static_cast<unsigned>(a) >= limit ? a : b;
    if (static_cast<unsigned>(node) < limit) continue;
    throw std::out_of_range(std::string(scope) + "::" + member + ": pair " +
                            std::to_string(i) + " has node " +
                            std::to_string(node) + ", out of range for " +
                            std::to_string(n) + " nodes");
  }
}

}  // namespace unionfind_detail

namespace {

// The bulk members load ahead in stages. A pair distance·s places ahead is
// at stage s: at the last stage its nodes' parent links are prefetched, and
// at each stage nearer the pair, the node guessed so far on each endpoint's
// path to its root is advanced one link, reading the link fetched a stage
// before and prefetching the next one (or, at a root, its group size, which
// a union reads). The guesses may be stale by the time the pair's turn
// comes, since the pairs between change links; they only decide what is
// loaded early, never a result.
// Below the stages' start the arrays a member reads mostly sit in the
// caches, where the stages' own loads cost more than they save, and one
// prefetch of each pair's parent links, kLookAhead pairs ahead, is what
// pays. The two forms cross where those arrays fill part of the L3 cache,
// measured on a machine of 32 MiB: the unions, which read both arrays, once
// they fill 3/4 of it (3·2^20 nodes there; at 2^21 nodes, 14 ns a union
// without branches against 23 in stages; at 2,562,890, 18.5–28 against 23;
// at 3,844,335, 37–39 against 25–26), and the queries, which read the
// parents alone, once those fill 3/4 of it (6·2^20 nodes; at 5,766,503
// nodes, 8.4–8.9 ns a query with the single prefetch against 10.0–10.2 in
// stages; at 8,649,755, 12.6–12.8 against 11.7–12.0).
// Where both arrays fit in half the L2 cache (1 MiB there, 2^16 nodes),
// even that prefetch costs more than it saves (at 10^3 nodes, at
// -O3 -march=native, unifyAll took 1.22 of the loop's time with it and
// 1.09 without; isConnectedAll 1.12 and 0.75).
// The distance is the unions' or the queries'. A query's finds take a
// root by the flat path (see Forest), which waits for the root's own link,
// so the queries fetch the second level further ahead (at 10^7 nodes, 0.42
// of Boost's time against 0.47 at 8); the unions, whose finds are predicted
// past a root, lose at 16 (0.51 against 0.48).
constexpr std::size_t kUnionDistance = 8;
constexpr std::size_t kQueryDistance = 16;
constexpr std::size_t kLookAhead = 16;

// The first line of a file of the kernel's, up to 31 bytes, or "" (read
// with the system's calls: the first bulk call may allocate nothing).
struct Line {
  char text[32] = "";
};
Line firstLine(const char* path) {
  Line line;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return line;
  const ssize_t got = ::read(fd, line.text, sizeof line.text - 1);
  ::close(fd);
  line.text[got > 0 ? got : 0] = '\0';
  return line;
}

// The bytes of this machine's cache of the given level (2 or 3), as the
// kernel describes processor 0's; else as the C library reports it, which
// in a virtual machine may be the host's (384 MiB of L3 for 32); else the
// machine's the forms were measured on.
long cacheBytes(int level) {
  for (int index = 0; index < 8; ++index) {
    char folder[64];
    std::snprintf(folder, sizeof folder,
                  "/sys/devices/system/cpu/cpu0/cache/index%d/", index);
    const auto field = [&](const char* name) {
      char path[96];
      std::snprintf(path, sizeof path, "%s%s", folder, name);
      return firstLine(path);
    };
    const Line itsLevel = field("level");
    if (itsLevel.text[0] == '\0') break;
    if (std::atoi(itsLevel.text) != level ||
        std::strncmp(field("type").text, "Instruction", 11) == 0)
      continue;
    char* unit = nullptr;
    const Line size = field("size");
    const long kib = std::strtol(size.text, &unit, 10);
    if (kib > 0 && *unit == 'K') return kib * 1024;
  }
#if defined(_SC_LEVEL2_CACHE_SIZE) && defined(_SC_LEVEL3_CACHE_SIZE)
  const long reported =
      sysconf(level == 2 ? _SC_LEVEL2_CACHE_SIZE : _SC_LEVEL3_CACHE_SIZE);
  if (reported > 0) return reported;
#endif
  return level == 2 ? 1L << 20 : 32L << 20;
}

// The node counts from which the bulk members load ahead as they do, read
// from the caches once.
struct Forms {
  int nearFrom, unionsStagedFrom, queriesStagedFrom;
};
Forms formsOfThisMachine() {
  const long l2 = cacheBytes(2), l3 = cacheBytes(3);
  const auto nodes = [](long bytes, long perNode) {
    return static_cast<int>(std::min<long>(bytes / perNode, 1L << 30));
  };
  const long bothArrays = 2 * sizeof(int), parentsAlone = sizeof(int);
  return {nodes(l2 / 2, bothArrays), nodes(l3 * 3 / 4, bothArrays),
          nodes(l3 * 3 / 4, parentsAlone)};
}
const Forms& forms() {
  static const Forms machine = formsOfThisMachine();
  return machine;
}

// Nothing loaded ahead.
struct NoLoads {
  void advance(std::size_t) const {}
};

// One prefetch of each pair's parent links, kLookAhead pairs ahead. Always
// inlined: GCC at -O2 takes a function whose only effect is a prefetch for
// one without effects, and drops the call before it would inline it, so the
// prefetches were not made at all (at 10^6 nodes, isConnectedAll 5.8 ns a
// query without them, 5.0 with).
class NearLoads {
 public:
  NearLoads(const int* parent, std::span<const std::pair<int, int>> pairs)
      : parent_(parent), pairs_(pairs) {}
  [[gnu::always_inline]] void advance(std::size_t i) const {
    if (i + kLookAhead >= pairs_.size()) return;
    __builtin_prefetch(parent_ + pairs_[i + kLookAhead].first);
    __builtin_prefetch(parent_ + pairs_[i + kLookAhead].second);
  }

 private:
  const int* parent_;
  std::span<const std::pair<int, int>> pairs_;
};

template <std::size_t kStages, bool kSizes, std::size_t kDistance>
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

// Where the arrays sit: in half the L2 cache (below forms().nearFrom), in
// the caches (below the stages' start), or beyond them.
enum class Level { kL2, kCaches, kMemory };

// Calls visit(i, level) for every pair i of count, in order,
// ahead.advance(i) first, level a std::integral_constant.
template <Level kLevel, typename Ahead, typename Visit>
[[gnu::always_inline]] inline void visitEach(Ahead ahead, std::size_t count,
                                             Visit& visit) {
  for (std::size_t i = 0; i < count; ++i) {
    ahead.advance(i);
    visit(i, std::integral_constant<Level, kLevel>());
  }
}

// Calls visit(i, level) for every pair i, in order, loading ahead as far
// as the size of the arrays calls for: kStages levels up the paths of later
// pairs, and their group sizes when kSizes, from stagedFrom nodes; one level
// below; nothing where the arrays sit in the L2 cache.
// Always inlined, with its loop: otherwise what visit works on (the
// bulk members' Forest) is reached through a pointer that a store to a
// parent might change, and is read and written again on every pair (at
// -O3 -march=native, unifyAll took 1.27 of the loop's time at 10^3 nodes
// and 1.14 inlined; 0.97 and 0.85 at 10^6).
template <std::size_t kStages, bool kSizes, std::size_t kDistance,
          typename Visit>
[[gnu::always_inline]] inline void visitLoadingAhead(
    const int* parent, const int* size, int nodes, int stagedFrom,
    std::span<const std::pair<int, int>> pairs, Visit visit) {
  if (nodes >= stagedFrom) {
    visitEach<Level::kMemory>(
        StagedLoads<kStages, kSizes, kDistance>(parent, size, pairs),
        pairs.size(), visit);
  } else if (nodes >= forms().nearFrom) {
    visitEach<Level::kCaches>(NearLoads(parent, pairs), pairs.size(), visit);
  } else {
    visitEach<Level::kL2>(NoLoads(), pairs.size(), visit);
  }
}

// The forest as the untraced bulk members work on it: the arrays and the
// counters held apart from the structure, and the counters written back
// once at the end. A store through an int* or a bool* might change any
// member of the structure, as far as the compiler knows, so the single
// calls' members would be read and written again on every pair.
class Forest {
 public:
  explicit Forest(UnionFind& uf)
      : uf_(uf), parent_(uf.parents.get()), size_(uf.groupSize.get()) {}
  Forest(const Forest&) = delete;
  Forest& operator=(const Forest&) = delete;
  ~Forest() {
    uf_.getParentCount += links_;
    uf_.groupCount -= merges_;
  }

  const int* parent() const { return parent_; }
  const int* size() const { return size_; }

  // As UnionFind::unify, a's root found first, by findRootFlat when kFlat.
  // The operations are always inlined into the loop: called, at -O2, they
  // kept the counters in memory (at 10^3 nodes, unifyAll made 24% more
  // instructions than the loop of unify calls, and took 1.37 of its time).
  template <bool kFlat>
  [[gnu::always_inline]] void unify(int a, int b) {
    const auto roots =
        unionfind_detail::findRoots<kFlat>(parent_, a, b, links_);
    if (roots.a == roots.b) return;
    unionfind_detail::linkRoots(parent_, size_, roots.a, roots.b);
    ++merges_;
  }
  // As UnionFind::unify, by findRootFlat, with no branch on whether the
  // roots differ or which group is larger: a pair already joined stores its
  // root's own link and size back unchanged. On random pairs both
  // branches go either way; where the sizes sit in the caches, loading them
  // always costs less than the branches' wrong guesses (see unifyAll).
  [[gnu::always_inline]] void unifyWithoutBranches(int a, int b) {
    const auto roots = unionfind_detail::findRoots<true>(parent_, a, b, links_);
    const int sizeA = size_[roots.a], sizeB = size_[roots.b];
    const int merged = roots.a != roots.b;
    const int swap = -static_cast<int>(sizeA < sizeB);
    const int winner = roots.a ^ ((roots.a ^ roots.b) & swap);
    const int loser = roots.a ^ roots.b ^ winner;
    parent_[loser] = winner;
    size_[winner] = sizeA + (sizeB & -merged);
    size_[loser] = sizeA & (merged - 1);
    merges_ += merged;
  }
  // As UnionFind::isConnected, a's root found first, by findRootFlat when
  // kFlat.
  template <bool kFlat>
  [[gnu::always_inline]] bool isConnected(int a, int b) {
    const auto roots =
        unionfind_detail::findRoots<kFlat>(parent_, a, b, links_);
    return roots.a == roots.b;
  }

 private:
  UnionFind& uf_;
  int* parent_;
  int* size_;
  std::int64_t links_ = 0;
  int merges_ = 0;
};

// Answers whether each pair is connected, in order, handing every answer to
// answer(i, connected).
template <typename Answer>
void answerAll(UnionFind& uf, std::span<const std::pair<int, int>> pairs,
               Answer answer) {
  if (uf.debug) {
    for (std::size_t i = 0; i < pairs.size(); ++i)
      answer(i, uf.isConnected(pairs[i].first, pairs[i].second));
    return;
  }
  Forest forest(uf);
  visitLoadingAhead<2, false, kQueryDistance>(
      forest.parent(), forest.size(), uf.N, forms().queriesStagedFrom, pairs,
      [&](std::size_t i, auto) {
        // Flat at every size, as isConnected is: at 10^3 nodes, on pairs the
        // branch predictor has not learnt, 3.5 ns a query against 5.6 with
        // the branch on whether a node is a root.
        answer(i, forest.isConnected<true>(pairs[i].first, pairs[i].second));
      });
}

}  // namespace

void UnionFind::unifyAll(std::span<const std::pair<int, int>> pairs) {
  checkBatch(*this, "unifyAll", pairs);
  if (debug) {
    for (auto [a, b] : pairs) unify(a, b);
    return;
  }
  Forest forest(*this);
  visitLoadingAhead<3, true, kUnionDistance>(
      forest.parent(), forest.size(), N, forms().unionsStagedFrom, pairs,
      [&](std::size_t i, auto level) {
        // Without branches in the caches: at 10^5 nodes, 8.7 ns a union
        // against 10.0 with them. Flat with the branches in half the L2:
        // without them, 7.4 ns against 8.2 at 10^3 on pairs the branch
        // predictor has not learnt, but 4.7 against 1.8 on a list of pairs
        // it has (one list replayed), and a small batch may well be
        // repeated. In stages, a root guessed right lets the next find's
        // loads start before its own link is in, and a size is a miss that
        // a branch guessed right need not wait for.
        if constexpr (level == Level::kCaches)
          forest.unifyWithoutBranches(pairs[i].first, pairs[i].second);
        else
          forest.unify<level == Level::kL2>(pairs[i].first, pairs[i].second);
      });
}

std::vector<bool> UnionFind::isConnectedAll(
    std::span<const std::pair<int, int>> pairs) {
  checkBatch(*this, "isConnectedAll", pairs);
  std::vector<bool> connected(pairs.size());
  // In blocks through a plain array, whose elements the loop can write.
  constexpr std::size_t kBlock = 1024;
  bool block[kBlock];
  answerAll(*this, pairs, [&](std::size_t i, bool answer) {
    block[i % kBlock] = answer;
    if (i % kBlock != kBlock - 1 && i + 1 != pairs.size()) return;
    const std::size_t start = i - i % kBlock;
    std::copy(block, block + (i - start + 1), connected.begin() + start);
  });
  return connected;
}

void UnionFind::isConnectedAll(std::span<const std::pair<int, int>> pairs,
                               std::span<bool> connected) {
  if (connected.size() != pairs.size())
    throw std::invalid_argument(
        "UnionFind::isConnectedAll: " + std::to_string(connected.size()) +
        (connected.size() == 1 ? " place" : " places") +
        " for the answers to " + std::to_string(pairs.size()) +
        (pairs.size() == 1 ? " pair" : " pairs"));
  checkBatch(*this, "isConnectedAll", pairs, connected);
  answerAll(*this, pairs,
            [&](std::size_t i, bool answer) { connected[i] = answer; });
}
