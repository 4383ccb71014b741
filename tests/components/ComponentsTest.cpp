// SPDX-License-Identifier: MIT
// unionfind::components against unifyAll's groups, on one thread and many,
// for batches on both sides of the sizes where it starts threads. Built and
// run under ThreadSanitizer as well.
#include <gtest/gtest.h>
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <random>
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

struct Batch {
  std::string name;
  int nodes;
  Pairs pairs;
};

void PrintTo(const Batch& batch, std::ostream* os) { *os << batch.name; }

// Pair counts below and above the sequential path's limit (2^16) and the
// pairs each worker is given at least (2^15).
std::vector<Batch> batches() {
  std::vector<Batch> all;
  for (std::size_t count : {0, 1, 1000, 65535, 65536, 65536 * 2 + 5, 1 << 19}) {
    const int nodes = static_cast<int>(count) + 2;
    all.push_back({"random_" + std::to_string(count), nodes,
                   randomPairs(nodes, count, static_cast<unsigned>(count))});
  }
  // Few nodes, many pairs: the workers race for the same roots.
  all.push_back({"crowded", 300, randomPairs(300, 200000, 9)});
  constexpr int kChain = 150000;
  Batch up{"chain_up", kChain, {}}, down{"chain_down", kChain, {}};
  for (int i = 0; i + 1 < kChain; ++i) {
    up.pairs.emplace_back(i, i + 1);
    down.pairs.emplace_back(kChain - 1 - i, kChain - 2 - i);
  }
  all.push_back(up);
  all.push_back(down);
  Batch star{"star", 100000, randomPairs(100000, 100000, 4)};
  for (auto& pair : star.pairs) pair.first = 77777;
  all.push_back(star);
  all.push_back({"one_pair_repeated", 100, Pairs(100000, {3, 97})});
  Batch self{"self_pairs", 100000, {}};
  for (int i = 0; i < 100000; ++i) self.pairs.emplace_back(i, i);
  all.push_back(self);
  // Every node in one group: a random spanning tree, its edges shuffled.
  Batch one{"one_group", 120000, {}};
  std::mt19937 random(5);
  for (int i = 1; i < 120000; ++i)
    one.pairs.emplace_back(
        i, std::uniform_int_distribution<int>(0, i - 1)(random));
  std::shuffle(one.pairs.begin(), one.pairs.end(), random);
  all.push_back(one);
  return all;
}

class ComponentsTest : public ::testing::TestWithParam<Batch> {};

TEST_P(ComponentsTest, LabelsAreUnifyAllsGroupsOnAnyNumberOfThreads) {
  const Batch& batch = GetParam();
  const std::vector<int> expected = expectedLabels(batch.nodes, batch.pairs);
  for (unsigned threads : {1u, 2u, 4u, 0u}) {
    EXPECT_EQ(unionfind::components(batch.nodes, batch.pairs, threads),
              expected)
        << threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(Batches, ComponentsTest,
                         ::testing::ValuesIn(batches()),
                         [](const auto& info) { return info.param.name; });

TEST(ComponentsMisuseTest, IsRefusedBeforeAnyThreadStarts) {
  Pairs pairs = randomPairs(10, 200000, 1);
  pairs[150000] = {3, 10};
  try {
    static_cast<void>(unionfind::components(10, pairs, 4));
    FAIL() << "no exception";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(),
                 "unionfind::components: pair 150000 has node 10, out of range "
                 "for 10 nodes");
  }
  EXPECT_THROW(static_cast<void>(unionfind::components(10, Pairs{{-1, 2}})),
               std::out_of_range);
  EXPECT_THROW(static_cast<void>(unionfind::components(-1, Pairs{})),
               std::invalid_argument);
  EXPECT_EQ(unionfind::components(0, Pairs{}), std::vector<int>());
}

}  // namespace
