#include <gtest/gtest.h>

#include <new>
#include <numeric>
#include <random>
#include <set>
#include <type_traits>
#include <vector>

#include "CaptureStdout.h"
#include "UnionFind.h"

namespace {

static_assert(!std::is_copy_constructible_v<UnionFind> &&
                  !std::is_copy_assignable_v<UnionFind> &&
                  !std::is_move_constructible_v<UnionFind>,
              "a copy would share the arrays");

std::vector<int> parentsOf(const UnionFind& uf) {
  return {uf.parents.get(), uf.parents.get() + uf.N};
}

std::vector<int> sizesOf(const UnionFind& uf) {
  return {uf.groupSize.get(), uf.groupSize.get() + uf.N};
}

// Builds a structure and silences its construction line.
class UnionFindTest : public ::testing::Test {
 protected:
  CaptureStdout out;
};

TEST_F(UnionFindTest, ConstructionMakesOneGroupPerNodeAndSaysSo) {
  for (int n : {0, 1, 5}) {
    UnionFind uf(n, false);
    EXPECT_EQ(out.take(), "UnionFind constructor: Creating " +
                              std::to_string(n) + " nodes \n");
    std::vector<int> identity(static_cast<std::size_t>(n));
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(parentsOf(uf), identity);
    EXPECT_EQ(sizesOf(uf), std::vector<int>(static_cast<std::size_t>(n), 1));
    EXPECT_EQ(uf.groupCount, n);
    EXPECT_EQ(uf.countGroups(), n);
    EXPECT_EQ(uf.compareCount, n);
    EXPECT_EQ(uf.getParentCount, 0);
  }
}

TEST_F(UnionFindTest, FailedAllocationPrintsNothing) {
  EXPECT_THROW(UnionFind(-1, false), std::bad_alloc);
  EXPECT_EQ(out.take(), "");
}

TEST_F(UnionFindTest, ListingsOfAnEmptyStructureAreHeadingsOnly) {
  UnionFind uf(0, false);
  out.take();
  uf.printGroups();
  uf.printParents();
  EXPECT_EQ(out.take(),
            "printGroups(id:size): \nprintParents(node#:parent#): \n");
}

TEST_F(UnionFindTest, ListingsShowRootsWithSizesAndEveryParent) {
  UnionFind uf(4, false);
  uf.unify(0, 1);
  uf.unify(3, 2);
  out.take();
  uf.printGroups();
  uf.printParents();
  EXPECT_EQ(out.take(),
            "printGroups(id:size): 0:2, 3:2, \n"
            "printParents(node#:parent#): 0:0, 1:0, 2:3, 3:3, \n");
}

TEST_F(UnionFindTest, ListingsLongerThanTheBufferStayWhole) {
  constexpr int n = 20000;
  UnionFind uf(n, false);
  for (int i = 1; i < n; ++i) uf.unify(0, i);
  out.take();
  uf.printParents();
  std::string expected = "printParents(node#:parent#): ";
  for (int i = 0; i < n; ++i) expected += std::to_string(i) + ":0, ";
  EXPECT_EQ(out.take(), expected + "\n");
}

struct MergeCase {
  const char* name;
  std::vector<std::pair<int, int>> setup;
  int a, b;
  int root;
  std::vector<int> parents;
  std::vector<int> sizes;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class UnifyTest : public ::testing::TestWithParam<MergeCase> {
 protected:
  CaptureStdout out;
};

TEST_P(UnifyTest, HangsTheSmallerRootUnderTheLarger) {
  const MergeCase& c = GetParam();
  UnionFind uf(static_cast<int>(c.parents.size()), false);
  for (auto [x, y] : c.setup) uf.unify(x, y);
  const int groupsBefore = uf.groupCount;
  EXPECT_EQ(uf.unify(c.a, c.b), c.root);
  EXPECT_EQ(parentsOf(uf), c.parents);
  EXPECT_EQ(sizesOf(uf), c.sizes);
  EXPECT_EQ(uf.groupCount, groupsBefore - 1);
  EXPECT_EQ(uf.groupCount, uf.countGroups());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnifyTest,
    ::testing::Values(
        MergeCase{"TieKeepsFirstRoot", {}, 0, 1, 0, {0, 0, 2, 3}, {2, 0, 1, 1}},
        MergeCase{"TieKeepsFirstRootFromTheTop",
                  {},
                  3,
                  2,
                  3,
                  {0, 1, 3, 3},
                  {1, 1, 0, 2}},
        MergeCase{
            "SmallerFirstGoesUnder", {{1, 2}}, 0, 2, 1, {1, 1, 1}, {0, 3, 0}},
        MergeCase{
            "SmallerSecondGoesUnder", {{1, 2}}, 2, 0, 1, {1, 1, 1}, {0, 3, 0}},
        MergeCase{"OnlyTheLosingRootMoves",
                  {{0, 1}, {3, 2}},
                  1,
                  3,
                  0,
                  {0, 0, 3, 0},
                  {4, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnionFindTest, UnifyWithinOneGroupChangesNothing) {
  UnionFind uf(4, false);
  uf.unify(0, 1);
  uf.unify(0, 2);
  for (auto [a, b] : {std::pair{3, 3}, {1, 2}, {2, 0}}) {
    const auto parents = parentsOf(uf);
    const auto sizes = sizesOf(uf);
    const int expectedRoot = uf.parents[a] == a ? a : uf.parents[a];
    EXPECT_EQ(uf.unify(a, b), expectedRoot);
    EXPECT_EQ(parentsOf(uf), parents);
    EXPECT_EQ(sizesOf(uf), sizes);
    EXPECT_EQ(uf.groupCount, 2);
  }
}

TEST_F(UnionFindTest, FindCompressesTheWholePathAndCountsItsLinks) {
  UnionFind uf(6, false);
  for (int i = 1; i < 5; ++i) uf.parents[i] = i - 1;  // 4 -> 3 -> 2 -> 1 -> 0
  EXPECT_EQ(uf.getGroup(0), 0);
  EXPECT_EQ(uf.getParentCount, 0);
  EXPECT_EQ(uf.getGroup(4), 0);
  EXPECT_EQ(uf.getParentCount, 4);
  EXPECT_EQ(parentsOf(uf), (std::vector<int>{0, 0, 0, 0, 0, 5}));
  EXPECT_EQ(uf.getGroup(4), 0);
  EXPECT_EQ(uf.getParentCount, 5);
}

TEST_F(UnionFindTest, CompressionLeavesNodesOffThePathAlone) {
  UnionFind uf(5, false);
  // 3 -> 2 -> 1 -> 0, and 4 -> 2 beside the path.
  uf.parents[1] = 0;
  uf.parents[2] = 1;
  uf.parents[3] = 2;
  uf.parents[4] = 2;
  uf.doCompress(3, 0);
  EXPECT_EQ(parentsOf(uf), (std::vector<int>{0, 0, 0, 0, 2}));
  EXPECT_EQ(uf.getParentCount, 0);
}

// Random merges and finds against a plain partition, with the structure's
// invariants checked after every step.
TEST_F(UnionFindTest, AgreesWithAReferencePartition) {
  std::mt19937 random(12345);
  for (int n : {1, 2, 7, 64, 300}) {
    UnionFind uf(n, false);
    std::vector<int> label(static_cast<std::size_t>(n));
    std::iota(label.begin(), label.end(), 0);
    std::int64_t scans = 1;
    uf.countGroups();
    std::uniform_int_distribution<int> node(0, n - 1);
    for (int step = 0; step < 4 * n; ++step) {
      const int a = node(random);
      const int b = node(random);
      const std::int64_t linksBefore = uf.getParentCount;
      switch (step % 3) {
        case 0: {
          const int la = label[a], lb = label[b];
          uf.unify(a, b);
          for (int& l : label) l = l == lb ? la : l;
          break;
        }
        case 1:
          ASSERT_EQ(uf.isConnected(a, b), label[a] == label[b]);
          break;
        case 2: {
          int depth = 0;
          for (int x = a; uf.parents[x] != x; x = uf.parents[x]) ++depth;
          const int root = uf.getGroup(a);
          ASSERT_EQ(uf.getParentCount - linksBefore, depth);
          ASSERT_TRUE(uf.parents[a] == root);
          break;
        }
      }
      int roots = 0;
      std::int64_t sizeSum = 0;
      for (int x = 0; x < n; ++x) {
        const bool isRoot = uf.parents[x] == x;
        roots += isRoot;
        ASSERT_EQ(isRoot, uf.groupSize[x] != 0) << "node " << x;
        sizeSum += uf.groupSize[x];
        int root = x;
        for (int hops = 0; uf.parents[root] != root; ++hops) {
          ASSERT_LT(hops, n) << "cycle through node " << x;
          root = uf.parents[root];
        }
        ASSERT_EQ(label[x], label[root]) << "node " << x;
      }
      // Same root means same label; as many labels as roots means the converse.
      ASSERT_EQ(std::set<int>(label.begin(), label.end()).size(),
                static_cast<std::size_t>(roots));
      ASSERT_EQ(sizeSum, n);
      ASSERT_EQ(uf.groupCount, roots);
      ASSERT_EQ(uf.countGroups(), roots);
      ++scans;
      ASSERT_EQ(uf.compareCount, n * scans);
    }
  }
}

}  // namespace
