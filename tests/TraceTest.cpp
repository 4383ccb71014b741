// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unionfind/UnionFind.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "StreamRedirect.h"

namespace {

// Compares the complete text that traced calls print, so an extra, missing or reordered line fails
// a test. Each take() returns what was printed since the one before, which is why tests call it
// once after their setup to drop the construction line and earlier narration. The later tests run
// traced and plain structures through the same calls, and then a whole dialogue in a child
// process.
class TraceTest : public ::testing::Test {
 protected:
  CaptureStdout out;
};

// Both calls narrate two finds first. The union then prints one line with its result, while the
// refused call prints the reason and its result on two. The groups tie at size 1, so 0, the first
// argument's root, stays the root.
TEST_F(TraceTest, NarratesFindsAndBothOutcomesOfUnify) {
  UnionFind uf(4, true);
  out.take();
  uf.unify(0, 1);
  uf.unify(1, 0);
  EXPECT_EQ(out.take(),
            "Looking for group id (root) of node 0\n"
            "Looking for group id (root) of node 1\n"
            "unionUF(0, 1) = 0\n"
            "Looking for group id (root) of node 1\n"
            "Looking for group id (root) of node 0\n"
            "Abort: 1 and 0 already have the same parent which is 0\n"
            "unify(1, 0) = 0\n");
}

// The setup leaves roots 0 and 2 with two nodes each. In unify(3, 1) the roots are 2 and 0, yet
// the line must say 3 and 1; the tie goes to the first argument's root, 2. Passing the same node
// twice still narrates two finds, and isConnected prints its finds but no result line.
TEST_F(TraceTest, NamesTheArgumentsNotTheirRoots) {
  UnionFind uf(4, true);
  uf.unify(0, 1);
  uf.unify(2, 3);
  out.take();
  uf.unify(3, 3);
  uf.unify(3, 1);
  EXPECT_TRUE(uf.isConnected(1, 3));
  EXPECT_EQ(out.take(),
            "Looking for group id (root) of node 3\n"
            "Looking for group id (root) of node 3\n"
            "Abort: 3 and 3 already have the same parent which is 2\n"
            "unify(3, 3) = 2\n"
            "Looking for group id (root) of node 3\n"
            "Looking for group id (root) of node 1\n"
            "unionUF(3, 1) = 2\n"
            "Looking for group id (root) of node 1\n"
            "Looking for group id (root) of node 3\n");
}

// Tracing adds lines of its own and changes none: the construction line and
// the listings are the plain ones, as the dialogue prints them.
TEST_F(TraceTest, ConstructionAndListingsAreUnchanged) {
  for (bool trace : {false, true}) {
    UnionFind uf(2, trace);
    uf.printGroups();
    uf.printParents();
    EXPECT_EQ(out.take(),
              "UnionFind constructor: Creating 2 nodes \n"
              "printGroups(id:size): 0:1, 1:1, \n"
              "printParents(node#:parent#): 0:0, 1:1, \n")
        << (trace ? "traced" : "plain");
  }
}

// The same calls with tracing on and off leave every field the same.
TEST_F(TraceTest, ChangesNoResultArrayOrCounter) {
  constexpr int n = 50;
  UnionFind traced(n, true);
  UnionFind plain(n, false);
  for (int step = 0; step < 200; ++step) {
    // Since 7 and 50 share no factor, a visits all 50 nodes in every 50 steps, while b follows the
    // squares: step 10 gives a = 20 and b = 3. Pairs soon fall within one group, so both outcomes
    // of unify are compared.
    const int a = (step * 7) % n;
    const int b = (step * step + 3) % n;
    // Every call has to be made on both structures equally often, or the counters compared at the
    // end would differ for that reason alone.
    ASSERT_EQ(traced.unify(a, b), plain.unify(a, b));
    ASSERT_EQ(traced.isConnected(b, a), plain.isConnected(b, a));
    ASSERT_EQ(traced.getGroup(b), plain.getGroup(b));
    if (step % 10 == 0) {
      ASSERT_EQ(traced.countGroups(), plain.countGroups());
    }
  }
  // The arrays carry no length and their pointers would compare as addresses, so they are copied
  // into vectors to compare the contents.
  EXPECT_EQ(std::vector<int>(traced.parents.get(), traced.parents.get() + n),
            std::vector<int>(plain.parents.get(), plain.parents.get() + n));
  EXPECT_EQ(
      std::vector<int>(traced.groupSize.get(), traced.groupSize.get() + n),
      std::vector<int>(plain.groupSize.get(), plain.groupSize.get() + n));
  EXPECT_EQ(traced.groupCount, plain.groupCount);
  EXPECT_EQ(traced.compareCount, plain.compareCount);
  // This counts the parent links followed, so a find repeated just for the narration would show
  // here if it walked any link.
  EXPECT_EQ(traced.getParentCount, plain.getParentCount);
}

TEST(TracedDialogueTest, NarratesTheExampleSession) {
  // The second pair joins node 2 to the group of 0 and 1. That group is larger, so the result is 0
  // although 2 comes first. The two finds after each union line belong to the turn's own check.
  // Piped input isn't echoed, which is why "Unifying" follows the prompt on the same line.
  const ChildResult result = runProgram(UNIONFIND_TRACE_BIN, "3\n0 1\n2 1\n");
  EXPECT_EQ(result.out,
            "Union Find\n"
            "How many nodes would you like? UnionFind constructor: Creating 3 "
            "nodes \n"
            "printGroups(id:size): 0:1, 1:1, 2:1, \n"
            "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"
            "What nodes two would you like to unify (between 0 & 2) ? Unifying "
            "0 with 1...\n"
            "Looking for group id (root) of node 0\n"
            "Looking for group id (root) of node 1\n"
            "unionUF(0, 1) = 0\n"
            "Looking for group id (root) of node 0\n"
            "Looking for group id (root) of node 1\n"
            "printGroups(id:size): 0:2, 2:1, \n"
            "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
            "What nodes two would you like to unify (between 0 & 2) ? Unifying "
            "2 with 1...\n"
            "Looking for group id (root) of node 2\n"
            "Looking for group id (root) of node 1\n"
            "unionUF(2, 1) = 0\n"
            "Looking for group id (root) of node 2\n"
            "Looking for group id (root) of node 1\n"
            "Done - all groups have nodes are part of the same group\n");
  EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
