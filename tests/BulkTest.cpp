// SPDX-License-Identifier: MIT
// The bulk members against loops of the single calls: the same arrays,
// group count, counters, answers and trace lines, for every kind of batch.
#include <gtest/gtest.h>
#include <unionfind/UnionFind.h>

#include <array>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "StreamRedirect.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

struct BulkCase {
  const char* name;
  int nodes;
  Pairs pairs;
  Pairs queries = {};  // random ones when none are given
};

void PrintTo(const BulkCase& c, std::ostream* os) { *os << c.name; }

Pairs randomPairs(int nodes, int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> node(0, nodes - 1);
  Pairs pairs(static_cast<std::size_t>(count));
  for (auto& pair : pairs) pair = {node(random), node(random)};
  return pairs;
}

Pairs chain(int nodes) {
  Pairs pairs;
  for (int i = 0; i + 1 < nodes; ++i) pairs.emplace_back(i + 1, i);
  return pairs;
}

Pairs joinedTwice(int nodes) {
  Pairs pairs = randomPairs(nodes, 3 * nodes, 5);
  for (std::size_t i = 0, n = pairs.size(); i < n; ++i)
    pairs.emplace_back(pairs[i].second, pairs[i].first);
  return pairs;
}

// From 2^16 nodes the bulk members prefetch each pair's links, and beyond
// the caches (on a machine of 32 MiB of L3, from 3·2^20 nodes for unions and
// 6·2^20 for queries) they load ahead in stages: random pairs over many
// nodes, then pairs among few of them, whose paths grow deep and whose
// roots change inside the stages' reach.
Pairs farApart(int nodes) {
  Pairs pairs = randomPairs(nodes, 20000, 3);
  const Pairs near = randomPairs(3000, 20000, 4);
  pairs.insert(pairs.end(), near.begin(), near.end());
  return pairs;
}

// Root-to-root merges of equal groups among span nodes spread stride apart
// over all of them, the later group's root winning each tie: every merge
// moves the root of a group whose nodes the next pairs name, and the last
// node ends log2(span) links below the root.
int strideOf(int nodes, int span) { return nodes / span; }
Pairs balanced(int nodes, int span) {
  const int stride = strideOf(nodes, span);
  Pairs pairs;
  for (int size = 1; size < span; size *= 2)
    for (int i = 0; i + size < span; i += 2 * size)
      pairs.emplace_back((i + size) * stride, i * stride);
  return pairs;
}

// Queries of those nodes, each against its mirror, from the deepest first
// and each pair twice: the second finds the path the first compressed.
Pairs mirrored(int nodes, int span) {
  const int stride = strideOf(nodes, span);
  Pairs pairs;
  for (int i = span - 1; i >= 0; --i)
    for (int twice = 0; twice < 2; ++twice)
      pairs.emplace_back(i * stride, (span - 1 - i) * stride);
  return pairs;
}

// Random nodes over all of them hung onto one, then queried among
// themselves: one group, every answer true.
Pairs star(int nodes) {
  Pairs pairs = randomPairs(nodes, 30000, 6);
  for (auto& pair : pairs) pair.first = pairs.front().first;
  return pairs;
}
Pairs withinTheStar(int nodes) {
  const Pairs members = star(nodes);
  Pairs pairs;
  for (std::size_t i = 0; i + 1 < members.size(); i += 7)
    pairs.emplace_back(members[i].second, members[i + 1].second);
  return pairs;
}

// Everything a caller can see of a structure.
struct Seen {
  std::vector<int> parents, sizes;
  int groupCount;
  std::int64_t compareCount, getParentCount;
  std::string printed;
  bool operator==(const Seen&) const = default;
};

Seen seen(const UnionFind& uf, CaptureStdout& out) {
  return {{uf.parents.get(), uf.parents.get() + uf.N},
          {uf.groupSize.get(), uf.groupSize.get() + uf.N},
          uf.groupCount,
          uf.compareCount,
          uf.getParentCount,
          out.take()};
}

class BulkTest : public ::testing::TestWithParam<std::tuple<BulkCase, bool>> {};

TEST_P(BulkTest, DoesExactlyWhatTheLoopDoes) {
  const auto& [c, traced] = GetParam();
  // More queries than the returning form answers in one block.
  const Pairs queries =
      c.queries.empty() ? randomPairs(c.nodes, 2500, 9) : c.queries;
  CaptureStdout out;

  UnionFind looped(c.nodes, traced);
  out.take();
  for (auto [a, b] : c.pairs) looped.unify(a, b);
  const Seen afterLoop = seen(looped, out);
  std::vector<bool> loopAnswers;
  for (auto [a, b] : queries) loopAnswers.push_back(looped.isConnected(a, b));
  const Seen afterLoopQueries = seen(looped, out);

  UnionFind bulk(c.nodes, traced);
  out.take();
  bulk.unifyAll(c.pairs);
  EXPECT_EQ(seen(bulk, out), afterLoop);
  std::unique_ptr<bool[]> answers(new bool[queries.size()]);
  bulk.isConnectedAll(queries, {answers.get(), queries.size()});
  EXPECT_EQ(seen(bulk, out), afterLoopQueries);
  EXPECT_EQ(std::vector<bool>(answers.get(), answers.get() + queries.size()),
            loopAnswers);

  UnionFind returning(c.nodes, traced);
  returning.unifyAll(c.pairs);
  out.take();
  EXPECT_EQ(returning.isConnectedAll(queries), loopAnswers);
  EXPECT_EQ(seen(returning, out), afterLoopQueries);
}

// Pairs written in place, in an array or in a vector all go in as they are.
TEST(BulkCallTest, TakesPairsHoweverTheyAreHeld) {
  NullStdout quiet;
  UnionFind looped(6), braced(6), arrayed(6);
  for (auto [a, b] : Pairs{{0, 1}, {2, 3}, {1, 3}}) looped.unify(a, b);
  braced.unifyAll({{0, 1}, {2, 3}, {1, 3}});
  const std::array<std::pair<int, int>, 3> few = {{{0, 1}, {2, 3}, {1, 3}}};
  arrayed.unifyAll(few);
  for (const UnionFind* uf : {&braced, &arrayed}) {
    EXPECT_EQ(std::vector<int>(uf->parents.get(), uf->parents.get() + 6),
              std::vector<int>(looped.parents.get(), looped.parents.get() + 6));
    EXPECT_EQ(uf->getParentCount, looped.getParentCount);
  }
  const Pairs asked = {{0, 3}, {4, 5}};
  EXPECT_EQ(braced.isConnectedAll(asked), (std::vector<bool>{true, false}));
  EXPECT_EQ(braced.isConnectedAll({{0, 3}, {4, 5}}),
            (std::vector<bool>{true, false}));
}

// A batch with a node out of range, or answers of the wrong size, is
// refused whole, before any pair is worked on: the structure, its counters
// and the answers are left exactly as they were, in every build.
struct MisuseCase {
  const char* name;
  Pairs pairs;
  std::size_t answers;   // places given to the span form of isConnectedAll
  const char* unifyAll;  // what unifyAll throws, "" for out_of_range
  const char* isConnectedAll;  // what isConnectedAll (span form) throws
};

void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }

class BulkMisuseTest : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(BulkMisuseTest, IsRefusedBeforeAnythingChanges) {
  const MisuseCase& c = GetParam();
  CaptureStdout out;
  UnionFind uf(10, true);
  uf.unifyAll({{0, 1}, {2, 3}, {3, 4}, {4, 1}});
  out.take();
  const Seen before = seen(uf, out);
  auto expectThrown = [&](auto call, const char* expected, bool outOfRange) {
    try {
      call();
      ADD_FAILURE() << "nothing was thrown";
    } catch (const std::out_of_range& error) {
      EXPECT_TRUE(outOfRange) << error.what();
      EXPECT_STREQ(error.what(), expected);
    } catch (const std::invalid_argument& error) {
      EXPECT_FALSE(outOfRange) << error.what();
      EXPECT_STREQ(error.what(), expected);
    }
    EXPECT_EQ(seen(uf, out), before);
  };
  const bool wrongSize = c.answers != c.pairs.size();
  if (!wrongSize) {
    expectThrown([&] { uf.unifyAll(c.pairs); }, c.unifyAll, true);
    expectThrown([&] { (void)uf.isConnectedAll(c.pairs); }, c.isConnectedAll,
                 true);
  }
  std::vector<char> answers(c.answers + 1, 2);  // 2: neither answer
  expectThrown(
      [&] {
        uf.isConnectedAll(c.pairs,
                          {reinterpret_cast<bool*>(answers.data()), c.answers});
      },
      c.isConnectedAll, !wrongSize);
  EXPECT_EQ(answers, std::vector<char>(c.answers + 1, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Misuses, BulkMisuseTest,
    ::testing::Values(
        MisuseCase{"NodeEqualToN",
                   {{0, 1}, {2, 10}},
                   2,
                   "UnionFind::unifyAll: pair 1 has node 10, out of range for "
                   "10 nodes",
                   "UnionFind::isConnectedAll: pair 1 has node 10, out of "
                   "range for 10 nodes"},
        // Both nodes out of range: the first is the one named.
        MisuseCase{"BothNodesOutOfRange",
                   {{0, 1}, {10, 11}},
                   2,
                   "UnionFind::unifyAll: pair 1 has node 10, out of range for "
                   "10 nodes",
                   "UnionFind::isConnectedAll: pair 1 has node 10, out of "
                   "range for 10 nodes"},
        MisuseCase{"NegativeFirstNode",
                   {{-1, 1}},
                   1,
                   "UnionFind::unifyAll: pair 0 has node -1, out of range for "
                   "10 nodes",
                   "UnionFind::isConnectedAll: pair 0 has node -1, out of "
                   "range for 10 nodes"},
        // The scan takes four pairs at a time: a node is found in any place.
        MisuseCase{"NegativeSecondNodeAmongMany",
                   [] {
                     Pairs p = randomPairs(10, 12, 2);
                     p[7].second = -5;
                     return p;
                   }(),
                   12,
                   "UnionFind::unifyAll: pair 7 has node -5, out of range for "
                   "10 nodes",
                   "UnionFind::isConnectedAll: pair 7 has node -5, out of "
                   "range for 10 nodes"},
        MisuseCase{"NodeEqualToNAmongMany",
                   [] {
                     Pairs p = randomPairs(10, 8, 3);
                     p[1].first = 10;
                     return p;
                   }(),
                   8,
                   "UnionFind::unifyAll: pair 1 has node 10, out of range for "
                   "10 nodes",
                   "UnionFind::isConnectedAll: pair 1 has node 10, out of "
                   "range for 10 nodes"},
        MisuseCase{"LastOfMany",
                   [] {
                     Pairs p = randomPairs(10, 5000, 1);
                     p.emplace_back(3, 100000000);
                     return p;
                   }(),
                   5001,
                   "UnionFind::unifyAll: pair 5000 has node 100000000, out of "
                   "range for 10 nodes",
                   "UnionFind::isConnectedAll: pair 5000 has node 100000000, "
                   "out of range for 10 nodes"},
        MisuseCase{"FewerAnswersThanPairs",
                   {{0, 1}, {2, 3}},
                   1,
                   "",
                   "UnionFind::isConnectedAll: 1 place for the answers to 2 "
                   "pairs"},
        MisuseCase{"MoreAnswersThanPairs",
                   {{0, 1}},
                   2,
                   "",
                   "UnionFind::isConnectedAll: 2 places for the answers to 1 "
                   "pair"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Batches, BulkTest,
    ::testing::Combine(
        ::testing::Values(
            BulkCase{"Empty", 5, {}}, BulkCase{"OnePair", 5, {{3, 1}}},
            BulkCase{"RepeatedPair", 5, Pairs(40, {2, 4})},
            BulkCase{"PairWithItself", 5, {{3, 3}, {0, 0}, {3, 1}}},
            BulkCase{"Chain", 200, chain(200)},
            BulkCase{"AlreadyJoined", 50, joinedTwice(50)},
            BulkCase{"RandomSmall", 20, randomPairs(20, 100, 1)},
            BulkCase{"RandomLarge", 5000, randomPairs(5000, 20000, 2)},
            BulkCase{"BeyondTheL2Cache", 1 << 17, farApart(1 << 17)},
            BulkCase{"BeyondTheCaches", 1 << 22, farApart(1 << 22)},
            BulkCase{"DeepPathsWhoseRootsMove", 1 << 23,
                     balanced(1 << 23, 1 << 14), mirrored(1 << 23, 1 << 14)},
            BulkCase{"DeepPathsInTheL3Cache", 1 << 17,
                     balanced(1 << 17, 1 << 14), mirrored(1 << 17, 1 << 14)},
            BulkCase{"DeepPathsInTheCaches", 1 << 14,
                     balanced(1 << 14, 1 << 14), mirrored(1 << 14, 1 << 14)},
            BulkCase{"AllInOneGroup", 1 << 22, star(1 << 22),
                     withinTheStar(1 << 22)},
            BulkCase{"RepeatedPairBeyondTheCaches", 1 << 23,
                     Pairs(3000, {5, (1 << 23) - 1}),
                     Pairs(3000, {(1 << 23) - 1, 5})}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "Traced" : "Untraced");
    });

}  // namespace
