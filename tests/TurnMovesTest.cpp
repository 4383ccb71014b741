// SPDX-License-Identifier: MIT
// A turn done move by move, on forests made by hand: the class's moves in
// their order, every right move taken, and each misconception named by the
// wrong move that shows it, the learner's earlier moves choosing between
// two rules that make the same move.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string_view>
#include <vector>

#include "TurnMoves.h"

namespace {

Move pick(int node) { return {MoveKind::kPick, node}; }
const Move kRoot{MoveKind::kRoot}, kConfirm{MoveKind::kConfirm},
    kNone{MoveKind::kNone}, kSame{MoveKind::kSame};

// The chain 3 -> 2 -> 1 -> 0 (size 4), 5 -> 4 (size 2), and 6 and 7 alone.
const Forest kChainOf4{{0, 0, 1, 2, 4, 4, 6, 7}, {4, 0, 0, 0, 2, 0, 1, 1}};
// The chain 4 -> 3 -> 2 -> 1 -> 0 (size 5), and 5, 6 and 7 alone: its four
// links part halving, which re-points 4 and 2, from splitting, which
// re-points 4, 3 and 2, each to its grandparent.
const Forest kChainOf5{{0, 0, 1, 2, 3, 5, 6, 7}, {5, 0, 0, 0, 0, 1, 1, 1}};
const Forest kSingletons{{0, 1, 2, 3}, {1, 1, 1, 1}};

// The move the class makes next.
Move classMove(TurnMoves turn) {
  Evidence ignored;
  return turn.judge(kSame, ignored).rightMove;
}

// Plays the turn with the learner's moves: the class's, but for those
// given by their index. Returns the verdict on the last of those.
Verdict play(TurnMoves& turn, Evidence& evidence,
             const std::map<int, Move>& given) {
  Verdict last;
  for (int i = 0; turn.action() != Action::kCheck; ++i) {
    const auto it = given.find(i);
    const Verdict v =
        turn.judge(it == given.end() ? classMove(turn) : it->second, evidence);
    if (it != given.end()) last = v;
  }
  return last;
}

TEST(TurnMovesTest, TheClassMovesInItsOrderAndEveryRightMoveIsRight) {
  TurnMoves turn(kChainOf4, 3, 5);
  const std::vector<Move> expected = {
      pick(2), pick(1), pick(0), kRoot,              // find 3's walk
      pick(3), pick(0), pick(2), pick(0), kConfirm,  // its compression
      pick(4), kRoot,   kNone,  // find 5: one link, nothing to re-point
      pick(4)};                 // 4's group of 2 under 0's of 4
  const std::vector<Action> actions = {
      Action::kWalk,     Action::kWalk,     Action::kWalk,
      Action::kWalk,     Action::kCompress, Action::kCompress,
      Action::kCompress, Action::kCompress, Action::kCompress,
      Action::kWalk,     Action::kWalk,     Action::kCompress,
      Action::kLink};
  Evidence evidence;
  std::vector<Move> made;
  for (std::size_t i = 0; turn.action() != Action::kCheck; ++i) {
    ASSERT_LT(i, actions.size());
    EXPECT_EQ(turn.action(), actions[i]) << "move " << i;
    const Verdict v = turn.judge(classMove(turn), evidence);
    EXPECT_TRUE(v.right) << "move " << i;
    EXPECT_TRUE(v.misconceptions.empty()) << "move " << i;
    made.push_back(v.rightMove);
  }
  EXPECT_EQ(made, expected);
  EXPECT_EQ(turn.forest().parent, turn.steps()[2].after.parent);
}

// Doing the check too, its two finds follow the union, walked and
// compressed like the others: 5 now hangs two links from the root.
TEST(TurnMovesTest, TheCheckDoneTooAddsItsTwoFinds) {
  TurnMoves turn(kChainOf4, 3, 5, true);
  Evidence evidence;
  for (int i = 0; i < 13; ++i) turn.judge(classMove(turn), evidence);
  const std::vector<Move> expected = {
      pick(0), kRoot,   kNone,                             // find 3
      pick(4), pick(0), kRoot, pick(5), pick(0), kConfirm  // find 5
  };
  std::vector<Move> made;
  while (turn.action() != Action::kCheck && made.size() < 20) {
    const Verdict v = turn.judge(classMove(turn), evidence);
    EXPECT_TRUE(v.right) << "check move " << made.size();
    made.push_back(v.rightMove);
  }
  EXPECT_EQ(made, expected);
  EXPECT_EQ(turn.forest().parent, turn.steps()[4].after.parent);
}

// At the walk's root, picking the root as its own parent is wrong, and the
// sentence says why rather than only that the root is its own parent,
// which is what the learner just gave.
TEST(TurnMovesTest, ARootPickedAsItsOwnParentIsToldTheWalkEndsThere) {
  TurnMoves turn(kChainOf4, 3, 5);
  Evidence evidence;
  for (int node : {2, 1, 0}) turn.judge(pick(node), evidence);
  TurnMoves other = turn;
  const Verdict picked = turn.judge(pick(0), evidence);
  EXPECT_FALSE(picked.right);
  EXPECT_EQ(picked.rightMove, kRoot);
  EXPECT_TRUE(picked.misconceptions.empty());
  EXPECT_EQ(picked.why,
            "0 is its own parent, so it is a root: the walk ends there, with "
            "the root named, not picked.");
  EXPECT_EQ(other.judge(kRoot, evidence).why,
            "0 is a root: it is its own parent.");
}

TEST(TurnMovesTest, PromptsNameTheMoveAndNotItsAnswer) {
  TurnMoves turn(kChainOf4, 3, 5);
  EXPECT_EQ(turn.prompt(), "Find 3: pick the parent of 3.");
  Evidence evidence;
  turn.judge(pick(2), evidence);
  EXPECT_EQ(turn.prompt(), "Find 3: pick the parent of 2.");
  play(turn, evidence, {});
  EXPECT_EQ(turn.prompt(), "The check: isConnected(3, 5) finds both again.");
}

struct Earlier {
  const Forest* forest;
  int a, b;
};
struct MisconceptionCase {
  const char* name;
  std::vector<Earlier> earlier;  // turns played right before, for evidence
  const Forest* forest;
  int a, b;
  std::map<int, Move> given;            // the learner's own moves, by index
  std::vector<std::string_view> named;  // for the last of them
};
std::ostream& operator<<(std::ostream& out, const MisconceptionCase& c) {
  return out << c.name;
}

// Move indexes on kChainOf4's turn (3, 5): 0-3 the walk, 4-8 the
// compression, 9-11 find 5, 12 the union. On kChainOf5's turn (4, 5): 0-4
// the walk, 5-11 the compression (4, 3 and 2 re-pointed), 14 the union.
const MisconceptionCase kMisconceptionCases[] = {
    {"not_the_parent",
     {},
     &kChainOf4,
     3,
     5,
     {{0, pick(1)}},
     {"not-the-parent"}},
    {"not_the_root", {}, &kChainOf4, 3, 5, {{1, kRoot}}, {"not-the-root"}},
    {"no_compression", {}, &kChainOf4, 3, 5, {{4, kNone}}, {"no-compression"}},
    {"start_only", {}, &kChainOf4, 3, 5, {{6, kConfirm}}, {"start-only"}},
    // 3 to its grandparent 1 is what halving and splitting both do; 2 picked
    // before 3, then the end while 3 still waits, is halving's alone.
    {"halving_or_splitting",
     {},
     &kChainOf4,
     3,
     5,
     {{5, pick(1)}},
     {"halving", "splitting"}},
    {"halving",
     {},
     &kChainOf5,
     4,
     5,
     {{6, pick(2)}, {7, pick(2)}, {9, kConfirm}},
     {"halving"}},
    {"splitting", {}, &kChainOf5, 4, 5, {{8, pick(1)}}, {"splitting"}},
    {"node_not_root", {}, &kChainOf4, 3, 5, {{12, pick(5)}}, {"node-not-root"}},
    {"swapped_sizes", {}, &kChainOf4, 5, 3, {{12, pick(0)}}, {"swapped-sizes"}},
    // The larger first root under the smaller: naive, or sizes swapped;
    // an earlier turn whose smaller first root went under, as naive has
    // it, and not the larger, says naive.
    {"naive_or_swapped",
     {},
     &kChainOf4,
     3,
     5,
     {{12, pick(0)}},
     {"naive-link", "swapped-sizes"}},
    {"naive_link",
     {{&kChainOf4, 5, 3}},
     &kChainOf4,
     3,
     5,
     {{12, pick(0)}},
     {"naive-link"}},
    // On a tie the first root under the second: naive, or the tie given
    // to the second; an earlier larger first root that stayed root, which
    // naive would have hung, says the tie.
    {"naive_or_tie",
     {},
     &kSingletons,
     0,
     1,
     {{4, pick(0)}},
     {"naive-link", "tie-to-second"}},
    {"tie_to_second",
     {{&kChainOf4, 3, 5}},
     &kSingletons,
     0,
     1,
     {{4, pick(0)}},
     {"tie-to-second"}},
    // Wrong moves no rule makes.
    {"same_where_two_groups", {}, &kChainOf4, 3, 5, {{12, kSame}}, {}},
    {"a_root_of_neither", {}, &kChainOf4, 3, 5, {{12, pick(6)}}, {}},
    {"confirm_in_a_walk", {}, &kChainOf4, 3, 5, {{0, kConfirm}}, {}},
    {"off_the_path", {}, &kChainOf4, 3, 5, {{4, pick(6)}}, {}},
    {"not_the_root_as_new_parent", {}, &kChainOf4, 3, 5, {{5, pick(7)}}, {}},
};

class MisconceptionTest : public testing::TestWithParam<MisconceptionCase> {};

TEST_P(MisconceptionTest, TheWrongMoveNamesIt) {
  const MisconceptionCase& c = GetParam();
  Evidence evidence;
  for (const Earlier& e : c.earlier) {
    TurnMoves earlier(*e.forest, e.a, e.b);
    play(earlier, evidence, {});
  }
  TurnMoves turn(*c.forest, c.a, c.b);
  const Verdict v = play(turn, evidence, c.given);
  EXPECT_FALSE(v.right);
  EXPECT_EQ(v.misconceptions, c.named);
  EXPECT_FALSE(v.why.empty());
  for (std::string_view name : v.misconceptions)
    EXPECT_NE(misconceptionWords(name), "");
  // The class's moves were made all the same.
  EXPECT_EQ(turn.forest().parent, turn.steps()[2].after.parent);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MisconceptionTest, testing::ValuesIn(kMisconceptionCases),
    [](const testing::TestParamInfo<MisconceptionCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
