// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <sstream>
#include <streambuf>
#include <type_traits>
#include <utility>
#include <vector>

#include "StreamRedirect.h"

namespace {

static_assert(!std::is_copy_constructible_v<UnionFind> &&
                  !std::is_copy_assignable_v<UnionFind>,
              "a copy would share the arrays");
// When a vector grows, it copies its elements if their move may throw and a copy exists. Copying
// is ruled out above, so a throwing move would be used anyway, and a failure halfway would leave
// the vector in an unspecified state.
static_assert(std::is_nothrow_move_constructible_v<UnionFind> &&
                  std::is_nothrow_move_assignable_v<UnionFind>,
              "a vector of structures moves them when it grows");

// Returns a snapshot rather than a view, so a test can keep it, change the structure and compare
// the two. With N at 0 the range is empty.
std::vector<int> parentsOf(const UnionFind& uf) {
  return {uf.parents.get(), uf.parents.get() + uf.N};
}

// Only roots hold a size here and a node hung under another holds 0, so comparing the whole array
// also shows that a merge cleared the loser's entry.
std::vector<int> sizesOf(const UnionFind& uf) {
  return {uf.groupSize.get(), uf.groupSize.get() + uf.N};
}

// Builds a structure and silences its construction line.
class UnionFindTest : public ::testing::Test {
 protected:
  // As a member it exists before the test body runs, so it catches constructor lines too. Each
  // take() must also empty it: the loop below expects just one line each time round.
  CaptureStdout out;
};

// Sizes on both sides of the four nodes a store construction writes.
TEST_F(UnionFindTest, ConstructionMakesOneGroupPerNodeAndSaysSo) {
  for (int n : {0, 1, 3, 4, 5, 8, 11}) {
    UnionFind uf(n, false);
    EXPECT_EQ(out.take(), "UnionFind constructor: Creating " +
                              std::to_string(n) + " nodes \n");
    std::vector<int> identity(static_cast<std::size_t>(n));
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(parentsOf(uf), identity);
    EXPECT_EQ(sizesOf(uf), std::vector<int>(static_cast<std::size_t>(n), 1));
    EXPECT_EQ(uf.groupCount, n);
    EXPECT_EQ(uf.countGroups(), n);
    // Read after one countGroups() call, so the n expected here covers construction and that count
    // together. No find has run yet, hence no links below.
    EXPECT_EQ(uf.compareCount, n);
    EXPECT_EQ(uf.getParentCount, 0);
  }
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
  // Both pairs tie at size 1, so the first argument stays root: 0 over 1, then 3 over 2. The group
  // listing therefore skips 1 and 2.
  uf.unify(0, 1);
  uf.unify(3, 2);
  out.take();
  uf.printGroups();
  uf.printParents();
  EXPECT_EQ(out.take(),
            "printGroups(id:size): 0:2, 3:2, \n"
            "printParents(node#:parent#): 0:0, 1:0, 2:3, 3:3, \n");
}

// Records, at every flush, whether everything received so far ends a line.
class FlushRecorder : public std::streambuf {
 public:
  std::string text;
  std::vector<bool> flushedAtLineEnd;

 protected:
  // No put area is set, so single characters arrive here and strings through xsputn, and text
  // keeps them in the order written.
  int_type overflow(int_type c) override {
    text += static_cast<char>(c);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    // Returning less than n would tell the stream that the write failed, and it would stop
    // accepting output.
    text.append(s, static_cast<std::size_t>(n));
    return n;
  }
  // Reached when the stream is flushed. A flush before any text records false, and returning 0
  // reports success.
  int sync() override {
    flushedAtLineEnd.push_back(text.ends_with('\n'));
    return 0;
  }
};

// A line waiting in a buffer would leave a dialogue's user looking at an
// unfinished turn, so each line the structure prints is flushed as it ends.
TEST(UnionFindOutputTest, EveryLineIsFlushedAsItEnds) {
  FlushRecorder recorder;
  // Declared after recorder and so destroyed before it: the buffer outlives the redirection that
  // uses it.
  StreamRedirect redirect(std::cout, &recorder);
  UnionFind uf(3, true);
  uf.printGroups();
  uf.printParents();
  uf.unify(0, 1);
  uf.unify(1, 0);
  const auto lines =
      std::count(recorder.text.begin(), recorder.text.end(), '\n');
  // The constructor and the two listings print one line each and the first unify three, as the
  // next test spells out. The second unify, within one group, accounts for the other four.
  EXPECT_EQ(lines, 10);
  // Comparing whole vectors catches a missing flush, an extra one and one in the middle of a line.
  EXPECT_EQ(recorder.flushedAtLineEnd,
            std::vector<bool>(static_cast<std::size_t>(lines), true))
      << recorder.text;
}

// Everything the structure prints goes to the stream it was given, and a
// stream without a buffer makes it quiet; std::cout is left alone.
TEST(UnionFindOutputTest, GoesToTheStreamGivenAtConstruction) {
  CaptureStdout standardOutput;
  std::ostringstream given;
  UnionFind traced(2, true, given);
  traced.unify(0, 1);
  traced.printGroups();
  EXPECT_EQ(given.str(),
            "UnionFind constructor: Creating 2 nodes \n"
            "Looking for group id (root) of node 0\n"
            "Looking for group id (root) of node 1\n"
            "unionUF(0, 1) = 0\n"
            "printGroups(id:size): 0:2, \n");
  UnionFind silent(3, UnionFind::quiet);
  // A tie, so 2 stays root. The parent checked below shows that a quiet structure still does its
  // work.
  silent.unify(2, 1);
  silent.printParents();
  silent.printGroups();
  EXPECT_EQ(silent.parents[1], 2);
  EXPECT_FALSE(silent.debug);
  std::ostringstream asked;
  // A stream passed to a listing is written to even though the structure itself is quiet.
  silent.printParents(asked);
  silent.printGroups(asked);
  EXPECT_EQ(asked.str(),
            "printParents(node#:parent#): 0:0, 1:2, 2:2, \n"
            "printGroups(id:size): 0:1, 2:2, \n");
  EXPECT_EQ(standardOutput.take(), "");
}

// The members that check nothing in a release build check their contract
// in a caller built without NDEBUG, as this one is: one line naming the
// member and the value, then an abort.
TEST(UnionFindContractTest, ABrokenContractAbortsNamingTheMemberAndTheValue) {
  // This style runs the test binary afresh for each death check instead of only forking, so the
  // child does not inherit a process that may have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    // A plain function pointer, so the misuse runs only when EXPECT_DEATH calls it in the child,
    // not while the table is built.
    void (*misuse)();
    const char* message;
  };
  const Case cases[] = {
      {"unify past the end",
       [] { UnionFind(10, UnionFind::quiet).unify(3, 10); },
       "UnionFind::unify: node 10 is out of range for 10 nodes"},
      {"isConnected far out",
       [] { (void)UnionFind(10, UnionFind::quiet).isConnected(0, 100000000); },
       "UnionFind::isConnected: node 100000000 is out of range for 10 nodes"},
      {"getGroup of -1", [] { UnionFind(10, UnionFind::quiet).getGroup(-1); },
       "UnionFind::getGroup: node -1 is out of range for 10 nodes"},
      {"unify on no nodes", [] { UnionFind(0, UnionFind::quiet).unify(0, 0); },
       "UnionFind::unify: node 0 is out of range for 0 nodes"},
      {"doCompress to a root out of range",
       [] { UnionFind(3, UnionFind::quiet).doCompress(1, 3); },
       "UnionFind::doCompress: node 3 is out of range for 3 nodes"},
      {"a negative count", [] { UnionFind(-5, UnionFind::quiet); },
       "UnionFind::UnionFind: the node count -5 is negative"},
  };
  // The anchors make the message the whole of the error output, so a second line would fail the
  // case.
  for (const Case& c : cases)
    EXPECT_DEATH(c.misuse(), std::string("^") + c.message + "\n$") << c.name;
}

// The length of parents also sets the node count, so sizes must match it and every node named must
// lie below it. After setup, a and b must be in different groups, since the test expects one group
// fewer.
struct MergeCase {
  const char* name;
  std::vector<std::pair<int, int>> setup;
  int a, b;
  int root;
  std::vector<int> parents;
  std::vector<int> sizes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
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

// In the last case 0 leads {0, 1} and 3 leads {3, 2}. Merging 1 with 3 ties at 2, so root 0 wins
// and only parents[3] changes; 2 still points to 3.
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
  uf.unify(0, 2);  // {0, 1, 2} rooted at 0, and 3 alone
  struct Case {
    int a, b, root;
  };
  // A node with itself, two children of one root, and a child with its root. Each path is at most
  // one link long, so compression has nothing to re-point either.
  for (const Case c : {Case{3, 3, 3}, Case{1, 2, 0}, Case{2, 0, 0}}) {
    const auto parents = parentsOf(uf);
    const auto sizes = sizesOf(uf);
    EXPECT_EQ(uf.unify(c.a, c.b), c.root);
    EXPECT_EQ(parentsOf(uf), parents);
    EXPECT_EQ(sizesOf(uf), sizes);
    EXPECT_EQ(uf.groupCount, 2);
  }
}

TEST_F(UnionFindTest, FindCompressesTheWholePathAndCountsItsLinks) {
  UnionFind uf(6, false);
  // Written straight into the array, because unify hangs root under root and would not build this
  // chain.
  for (int i = 1; i < 5; ++i) uf.parents[i] = i - 1;  // 4 -> 3 -> 2 -> 1 -> 0
  EXPECT_EQ(uf.getGroup(0), 0);
  EXPECT_EQ(uf.getParentCount, 0);
  // Four links are followed to reach 0, and re-pointing the path adds none. The repeat below
  // follows just one, making 5.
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
  // Node 4 keeps its link to 2, which now points to 0, so 4 is two links from the root.
  // Compressing alone counts no links.
  uf.doCompress(3, 0);
  EXPECT_EQ(parentsOf(uf), (std::vector<int>{0, 0, 0, 0, 2}));
  EXPECT_EQ(uf.getParentCount, 0);
}

// Unions and queries take one form of find and getGroup another, at every
// size: in L2, in the caches and beyond them, a session of unions, queries
// and finds over nodes spread across the whole array, against the rules
// written out plainly.
TEST(UnionFindSizesTest, EveryFormOfFindKeepsTheRules) {
  for (int n : {1000, (1 << 16) - 1, 1 << 16, (1 << 21) - 1, 1 << 21}) {
    SCOPED_TRACE(n);
    UnionFind uf(n, UnionFind::quiet);
    std::vector<int> parent(static_cast<std::size_t>(n)),
        size(parent.size(), 1);
    std::iota(parent.begin(), parent.end(), 0);
    std::int64_t links = 0;
    // The model of find: the first loop counts links up to the root, the second re-points each
    // node passed and counts nothing.
    const auto find = [&](int a) {
      int root = a;
      for (; parent[root] != root; ++links) root = parent[root];
      while (a != root) a = std::exchange(parent[a], root);
      return root;
    };
    std::mt19937 random(static_cast<unsigned>(n));
    // 600 nodes spread over the array, so that groups grow deep.
    std::uniform_int_distribution<int> pick(0, 599);
    const auto node = [&] {
      // The step n / 600 keeps the highest node, 599 steps up, below n: for 65536 it is 109,
      // giving 65291. A size under 600 would make every pick node 0.
      return static_cast<int>(pick(random) * (n / 600));
    };
    for (int call = 0; call < 6000; ++call) {
      const int a = node(), b = node();
      switch (call % 3) {
        case 0: {
          const int rootA = find(a), rootB = find(b);
          int root = rootA;
          if (rootA != rootB) {
            // The strict comparison leaves a tie with the first root.
            root = size[rootA] < size[rootB] ? rootB : rootA;
            const int other = root == rootA ? rootB : rootA;
            parent[other] = root;
            size[root] += size[other];
            size[other] = 0;
          }
          ASSERT_EQ(uf.unify(a, b), root);
          break;
        }
        case 1: {
          const int rootA = find(a);
          ASSERT_EQ(uf.isConnected(a, b), rootA == find(b));
          break;
        }
        default:
          ASSERT_EQ(uf.getGroup(a), find(a));
      }
      // Checked after every call, so a wrong count is caught at the call that caused it; the
      // arrays are compared only once, at the end.
      ASSERT_EQ(uf.getParentCount, links) << "call " << call;
    }
    EXPECT_EQ(parentsOf(uf), parent);
    EXPECT_EQ(sizesOf(uf), size);
  }
}

}  // namespace
