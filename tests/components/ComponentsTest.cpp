// SPDX-License-Identifier: MIT
// unionfind::components against unifyAll's groups, on one thread and many,
// for batches on both sides of the sizes where it starts threads. Built and
// run under ThreadSanitizer as well.
#include <gtest/gtest.h>
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Each node's least fellow member, from the class's own groups.
std::vector<int> expectedLabels(int nodes, const Pairs& pairs) {
  UnionFind uf(nodes, UnionFind::quiet);
  uf.unifyAll(pairs);
  std::vector<int> labels(static_cast<std::size_t>(nodes));
  for (const auto& group : uf.groups())
    for (int member : group) labels[member] = group.front();
  return labels;
}

Pairs randomPairs(int nodes, std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> node(0, nodes - 1);
  Pairs pairs(count);
  for (auto& pair : pairs) pair = {node(random), node(random)};
  return pairs;
}

// A batch is named and sized when the tests are listed, and its pairs are
// made only in the test that uses it, so that listing or running any other
// test costs nothing for them.
struct Batch {
  std::string name;
  int nodes;
  std::function<Pairs()> pairs;
};

void PrintTo(const Batch& batch, std::ostream* os) { *os << batch.name; }

// Pair counts below and above the sequential path's limit (2^16) and the
// pairs each worker is given at least (2^15).
std::vector<Batch> batches() {
  std::vector<Batch> all;
  for (std::size_t count : {0, 1, 1000, 65535, 65536, 65536 * 2 + 5, 1 << 19}) {
    const int nodes = static_cast<int>(count) + 2;
    all.push_back({"random_" + std::to_string(count), nodes, [=] {
                     return randomPairs(nodes, count,
                                        static_cast<unsigned>(count));
                   }});
  }
  // Few nodes, many pairs: the workers race for the same roots.
  all.push_back({"crowded", 300, [] { return randomPairs(300, 200000, 9); }});
  constexpr int kChain = 150000;
  all.push_back({"chain_up", kChain, [] {
                   Pairs up;
                   for (int i = 0; i + 1 < kChain; ++i)
                     up.emplace_back(i, i + 1);
                   return up;
                 }});
  all.push_back({"chain_down", kChain, [] {
                   Pairs down;
                   for (int i = 0; i + 1 < kChain; ++i)
                     down.emplace_back(kChain - 1 - i, kChain - 2 - i);
                   return down;
                 }});
  // Walks of very different lengths under way together: a path down the
  // first half's nodes is made first, then every 32nd pair joins a node of
  // the second half to its top, which walks far, among self pairs, which end
  // at once and are replaced while it goes on.
  all.push_back(
      {"long_walks_among_short", kChain, [] {
         Pairs pairs;
         constexpr int kHalf = kChain / 2;
         for (int i = kHalf - 1; i > 0; --i) pairs.emplace_back(i, i - 1);
         std::mt19937 random(6);
         std::uniform_int_distribution<int> secondHalf(kHalf, kChain - 1);
         for (int i = 0; i < kChain; ++i)
           pairs.push_back(i % 32 == 0
                               ? std::pair(kHalf - 1, secondHalf(random))
                               : std::pair(i, i));
         return pairs;
       }});
  all.push_back({"star", 100000, [] {
                   Pairs star = randomPairs(100000, 100000, 4);
                   for (auto& pair : star) pair.first = 77777;
                   return star;
                 }});
  all.push_back({"one_pair_repeated", 100, [] {
                   return Pairs(100000, {3, 97});
                 }});
  all.push_back({"self_pairs", 100000, [] {
                   Pairs self;
                   for (int i = 0; i < 100000; ++i) self.emplace_back(i, i);
                   return self;
                 }});
  // Every node in one group: a random spanning tree, its edges shuffled.
  all.push_back({"one_group", 120000, [] {
                   Pairs one;
                   std::mt19937 random(5);
                   for (int i = 1; i < 120000; ++i)
                     one.emplace_back(i, std::uniform_int_distribution<int>(
                                             0, i - 1)(random));
                   std::shuffle(one.begin(), one.end(), random);
                   return one;
                 }});
  return all;
}

class ComponentsTest : public ::testing::TestWithParam<Batch> {};

TEST_P(ComponentsTest, LabelsAreUnifyAllsGroupsOnAnyNumberOfThreads) {
  const Batch& batch = GetParam();
  const Pairs pairs = batch.pairs();
  const std::vector<int> expected = expectedLabels(batch.nodes, pairs);
  const auto size = static_cast<std::size_t>(batch.nodes);
  for (unsigned threads : {1u, 2u, 4u, 0u}) {
    EXPECT_EQ(unionfind::components(batch.nodes, pairs, threads), expected)
        << threads << " threads";
    // Into memory no one has touched yet, as new int[n] gives it.
    const std::unique_ptr<int[]> labels(new int[size]);
    unionfind::components(batch.nodes, pairs, std::span(labels.get(), size),
                          threads);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), labels.get()))
        << threads << " threads, into the caller's labels";
  }
}

INSTANTIATE_TEST_SUITE_P(Batches, ComponentsTest,
                         ::testing::ValuesIn(batches()),
                         [](const auto& info) { return info.param.name; });

// Pairs out of range in several workers' shares, or in one: the first is
// named, however the shares fall to the workers, on both forms.
TEST(ComponentsMisuseTest, TheFirstPairOutOfRangeIsNamed) {
  struct Case {
    std::vector<std::size_t> bad;
    const char* first;
  };
  for (const Case& c : {Case{{150000}, "pair 150000 has node 10"},
                        Case{{150000, 70001, 199999}, "pair 70001 has node 10"},
                        Case{{4096, 4095}, "pair 4095 has node 10"},
                        Case{{0}, "pair 0 has node 10"}}) {
    Pairs pairs = randomPairs(10, 200000, 1);
    for (std::size_t i : c.bad) pairs[i] = {3, 10};
    for (unsigned threads : {1u, 4u, 0u}) {
      const std::string expected =
          "unionfind::components: " + std::string(c.first) +
          ", out of range for 10 nodes";
      try {
        static_cast<void>(unionfind::components(10, pairs, threads));
        ADD_FAILURE() << "no exception";
      } catch (const std::out_of_range& error) {
        EXPECT_EQ(error.what(), expected) << threads << " threads";
      }
      std::vector<int> labels(10);
      EXPECT_THROW(unionfind::components(10, pairs, labels, threads),
                   std::out_of_range);
    }
  }
}

TEST(ComponentsMisuseTest, WrongCountsAndPlacesAreRefused) {
  Pairs pairs = randomPairs(10, 200000, 1);
  std::vector<int> labels(11, -1);
  try {
    unionfind::components(10, pairs, labels, 4);
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(),
                 "unionfind::components: 11 places for the labels of 10 "
                 "nodes");
  }
  EXPECT_EQ(labels, std::vector<int>(11, -1));
  try {
    unionfind::components(
        10, pairs, std::span(reinterpret_cast<int*>(pairs.data()) + 7, 10), 4);
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(),
                 "unionfind::components: the labels overlap the pairs");
  }
  EXPECT_EQ(pairs, randomPairs(10, 200000, 1));
  std::vector<int> none;
  EXPECT_THROW(unionfind::components(-1, Pairs{}, none), std::invalid_argument);
  EXPECT_THROW(static_cast<void>(unionfind::components(10, Pairs{{-1, 2}})),
               std::out_of_range);
  EXPECT_THROW(static_cast<void>(unionfind::components(-1, Pairs{})),
               std::invalid_argument);
  EXPECT_EQ(unionfind::components(0, Pairs{}), std::vector<int>());
}

}  // namespace
