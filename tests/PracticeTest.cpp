// SPDX-License-Identifier: MIT
// Predicting and assignments: the questions of a turn and their answers,
// an assignment from its seed, and its link and key through unionfind-draw
// (grading what a learner saved is GradingTest.cpp's).
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "Assignment.h"
#include "ChildProcess.h"
#include "DrawSupport.h"
#include "AnswerKeys.h"
#include "AnswersFile.h"
#include "Grading.h"
#include "Questions.h"
#include "Quiz.h"
#include "ReferenceForest.h"
#include "ScratchFolder.h"
#include "TurnMoves.h"
#include "TurnSteps.h"

namespace {

// The forest after unifying pairs in order.
Forest after(int nodes, const std::vector<std::pair<int, int>>& pairs) {
  Forest forest = Forest::singletons(nodes);
  for (const auto& [a, b] : pairs) forest = stepsOfTurn(forest, a, b).back().after;
  return forest;
}

std::string answerOf(const std::vector<Question>& questions, QuestionKind kind) {
  for (const Question& q : questions)
    if (q.kind == kind) return q.answer;
  return "(not asked)";
}

// Which kinds a turn asks depends on its number alone: over random
// sessions, turns that merge, compress or do neither ask the same.
TEST(QuizTest, EveryTurnAsksTheSameKindsWhateverItDoes) {
  std::mt19937 random(5);
  for (int nodes : {2, 9, 16, 17, 40}) {
    Forest forest = Forest::singletons(nodes);
    std::set<QuestionKind> seen;
    for (long long turn = 1; turn <= 3 * nodes; ++turn) {
      const int a = static_cast<int>(random() % static_cast<unsigned>(nodes));
      const int b = static_cast<int>(random() % static_cast<unsigned>(nodes));
      const std::vector<Step> steps = stepsOfTurn(forest, a, b);
      std::vector<QuestionKind> kinds;
      for (const Question& q : questionsOfTurn(turn, nodes, steps)) kinds.push_back(q.kind);
      // The root, the re-pointed nodes and the union, then the parents on
      // even turns of a session small enough to ask them, else the links.
      const bool parents = turn % 2 == 0 && nodes <= 16;
      const std::vector<QuestionKind> expected{
          QuestionKind::kRoot, QuestionKind::kRepointed, QuestionKind::kUnion,
          parents ? QuestionKind::kParents : QuestionKind::kLinks};
      EXPECT_EQ(kinds, expected) << nodes << " nodes, turn " << turn;
      seen.insert(kinds.begin(), kinds.end());
      forest = steps.back().after;
    }
    EXPECT_EQ(seen.size(), nodes <= kMaxParentsAsked ? 5u : 4u) << nodes << " nodes";
  }
}

// The answers, worked by hand on small forests: a compressing turn whose
// two finds re-point one node each, a tie, and a pair already in one group.
TEST(QuizTest, AnswersComeFromTheTurnsSteps) {
  struct Case {
    const char* what;
    int nodes;
    std::vector<std::pair<int, int>> before;
    int a, b;
    long long turn;
    std::string root, repointed, merge, links, parents;
  };
  const std::vector<Case> cases = {
      // 0 over 1 and 2, 2 over 3; 4 over 5..8. find 3 walks 3 → 2 → 0.
      {"compression and the larger group", 9,
       {{0, 1}, {2, 3}, {0, 2}, {4, 5}, {4, 6}, {4, 7}, {4, 8}}, 3, 4, 2,
       "0", "3", "0 under 4 larger", "2", "4 0 0 4 4 4 4 4 4"},
      {"a tie goes to the first node's root; the check re-points 1", 4, {{0, 1}, {2, 3}}, 3, 1, 1,
       "2", "1", "0 under 2 tie", "2", ""},
      {"already one group", 3, {{0, 1}, {0, 2}}, 2, 1, 2,
       "0", "none", "same", "2", "0 0 0"},
      // 5 → 4 → 3 and 2 → 1 → 0, two trees of 4: find 5 re-points 5 before
      // find 2 re-points 2, and the check's find 2 re-points it again.
      {"re-pointed nodes as a set, ascending", 8,
       {{4, 5}, {3, 7}, {3, 4}, {1, 2}, {0, 6}, {0, 1}}, 5, 2, 1,
       "3", "2 5", "0 under 3 tie", "4", ""},
  };
  for (const Case& c : cases) {
    const std::vector<Step> steps = stepsOfTurn(after(c.nodes, c.before), c.a, c.b);
    const std::vector<Question> questions = questionsOfTurn(c.turn, c.nodes, steps);
    EXPECT_EQ(answerOf(questions, QuestionKind::kRoot), c.root) << c.what;
    EXPECT_EQ(answerOf(questions, QuestionKind::kRepointed), c.repointed) << c.what;
    EXPECT_EQ(answerOf(questions, QuestionKind::kUnion), c.merge) << c.what;
    if (c.parents.empty()) {
      EXPECT_EQ(answerOf(questions, QuestionKind::kLinks), c.links) << c.what;
    } else {
      EXPECT_EQ(answerOf(questions, QuestionKind::kParents), c.parents) << c.what;
    }
  }
}

// What a learner types is read as an answer of its kind, or as none.
TEST(QuizTest, ReadsAnswersAsTyped) {
  struct Case {
    QuestionKind kind;
    const char* given;
    const char* canonical;  // "" for no answer
  };
  const std::vector<Case> cases = {
      {QuestionKind::kRoot, " 3 ", "3"},
      {QuestionKind::kRoot, "8", ""},  // not a node of 8
      {QuestionKind::kRoot, "3 4", ""},
      {QuestionKind::kRoot, "", ""},
      {QuestionKind::kRoot, "0x3", ""},
      {QuestionKind::kRepointed, "", "none"},
      {QuestionKind::kRepointed, "none", "none"},
      {QuestionKind::kRepointed, "5, 1 5", "1 5"},
      {QuestionKind::kRepointed, "1 -2", ""},
      {QuestionKind::kUnion, "same", "same"},
      {QuestionKind::kUnion, "same  ", "same"},
      {QuestionKind::kUnion, "4 under 0 tie ", "4 under 0 tie"},
      {QuestionKind::kUnion, "\t4 under 0 larger\r\n", "4 under 0 larger"},
      {QuestionKind::kUnion, "4 under 0 tie", "4 under 0 tie"},
      {QuestionKind::kUnion, "4 under 4 tie", ""},
      {QuestionKind::kUnion, "4 under 0 bigger", ""},
      {QuestionKind::kUnion, "4 under  tie", ""},
      {QuestionKind::kLinks, "16", "16"},
      {QuestionKind::kLinks, "17", ""},  // more than two finds can walk
      {QuestionKind::kParents, "0 0 1 1 2 2 3 3", "0 0 1 1 2 2 3 3"},
      {QuestionKind::kParents, "0 0 1 1 2 2 3", ""},
      {QuestionKind::kParents, "0 0 1 1 2 2 3 3 3", ""},  // nine for eight
      {QuestionKind::kParents, "99999999999999999999 0 1 1 2 2 3 3", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(canonicalAnswer(c.kind, c.given, 8), c.canonical)
        << kindName(c.kind) << " \"" << c.given << "\"";
}

// The feedback says each answer in words, and why a turn re-points none.
TEST(QuizTest, SaysAnswersInWords) {
  struct Case {
    QuestionKind kind;
    const char* answer;
    const char* words;
  };
  const std::vector<Case> cases = {
      {QuestionKind::kUnion, "4 under 0 tie", "4 goes under 0 (a tie, won by the first node's root)"},
      {QuestionKind::kUnion, "12 under 3 larger", "12 goes under 3 (its group is the smaller)"},
      {QuestionKind::kUnion, "same", "already one group, nothing merges"},
      {QuestionKind::kRepointed, "none", "none"},
      {QuestionKind::kRoot, "", "no answer"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(answerInWords(c.kind, c.answer), c.words) << c.answer;

  // 1 and 2 under 0: the finds of 2 and 1 walk one link each.
  const auto questions = questionsOfTurn(1, 3, stepsOfTurn(after(3, {{0, 1}, {0, 2}}), 2, 1));
  const auto repointed = std::find_if(questions.begin(), questions.end(), [](const Question& q) {
    return q.kind == QuestionKind::kRepointed;
  });
  ASSERT_NE(repointed, questions.end());
  EXPECT_EQ(repointed->reason,
            "no find of the turn walks far enough to compress: each reaches its root in one "
            "link or none");
}

// The parent array's form: a field a node, each named for its own node.
TEST(QuestionsFormTest, NamesEachParentCellForItsNode) {
  const int nodes = 5;
  const auto steps = stepsOfTurn(Forest::singletons(nodes), 0, 1);
  const std::string form = questionsForm("turn-2", questionsOfTurn(2, nodes, steps), nodes);
  std::size_t at = form.find("data-kind=\"parents\"");
  ASSERT_NE(at, std::string::npos) << form;
  for (int node = 0; node < nodes; ++node) {
    const std::string cell = "<span>" + std::to_string(node) + "</span>";
    at = form.find(cell, at);
    ASSERT_NE(at, std::string::npos) << cell << " in " << form;
    const auto label = form.find("aria-label=\"", at);
    const auto end = form.find('"', label + 12);
    EXPECT_EQ(form.substr(label + 12, end - label - 12), "parent of " + std::to_string(node));
    EXPECT_LT(label, form.find("</label>", at)) << "the label lies outside cell " << node;
  }
}

// An assignment's numbers, each in its range or refused with a sentence.
TEST(AssignmentTest, ReadsItsNumbersWithinTheirLimits) {
  struct Case {
    std::string seed, nodes, turns;
    std::string problem;  // "" when it is read
  };
  const std::string long_seed(100, '7');
  const std::vector<Case> cases = {
      {long_seed, "8", "10", "not '" + long_seed.substr(0, 40) + "'."},
      {"0", "2", "1", ""},
      {"4294967295", "16", "40", ""},
      {"4294967296", "8", "10", "seed must be a whole number from 0 to 4294967295"},
      {"-1", "8", "10", "seed"},
      {"12ab", "8", "10", "seed"},
      {"7", "1", "10", "node count must be a whole number from 2 to 16, not '1'"},
      {"7", "17", "10", "node count"},
      {"7", "8", "0", "turn count must be a whole number from 1 to 40"},
      {"7", "8", "41", "turn count"},
      {"7", "8", "", "turn count"},
  };
  for (const Case& c : cases) {
    std::string problem;
    const auto assignment = readAssignment(c.seed, c.nodes, c.turns, problem);
    EXPECT_EQ(assignment.has_value(), c.problem.empty()) << c.seed;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

// The seed fixes the session: the same one twice, another for another
// seed, at most the turns asked for, and none once the nodes are one group.
TEST(AssignmentTest, TheSeedFixesTheSession) {
  const Assignment first{7, 8, 40}, again{7, 8, 40}, other{8, 8, 40};
  EXPECT_EQ(assignedPairs(first), assignedPairs(again));
  EXPECT_NE(assignedPairs(first), assignedPairs(other));
  EXPECT_EQ(assignedPairs({7, 8, 3}).size(), 3u);
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    const auto pairs = assignedPairs({seed, 4, 40});
    Forest forest = after(4, {pairs.begin(), pairs.end() - 1});
    EXPECT_GT(forest.groups(), 1) << "seed " << seed << " went on past one group";
    // Random pairs of 4 nodes make one group long before 40 turns.
    EXPECT_LT(pairs.size(), 40u) << "seed " << seed;
    EXPECT_EQ(after(4, pairs).groups(), 1) << "seed " << seed;
  }
  EXPECT_EQ(assignedInput({7, 3, 2}).substr(0, 2), "3\n");
  EXPECT_EQ(assignmentFragment({7, 3, 2}), "assign=7&nodes=3&turns=2");
}

// Each version keeps the sessions it made, so that the answers saved from
// them still grade: version 1, the meaning of every link and file made
// before there were two, and versions 2 and 3.
TEST(AssignmentTest, EachVersionKeepsItsSessions) {
  struct Case {
    Assignment assignment;
    std::vector<std::pair<int, int>> pairs;
  };
  const std::vector<Case> cases = {
      {{2027, 8, 10},
       {{1, 3}, {5, 3}, {0, 3}, {0, 0}, {6, 4}, {3, 5}, {0, 3}, {3, 1}, {7, 3}, {3, 1}}},
      {{2026, 6, 8}, {{3, 0}, {2, 0}, {3, 5}, {3, 4}, {0, 1}}},
      {{7, 4, 3}, {{3, 0}, {1, 2}, {3, 3}}},
      {{0, 2, 1}, {{0, 1}}},
      {{4294967295, 16, 40},
       {{3, 2},  {12, 7}, {4, 0},  {6, 10}, {9, 0},  {15, 11}, {2, 11}, {11, 10},
        {11, 13}, {6, 7}, {7, 6},  {14, 5}, {9, 9},  {9, 12},  {4, 0},  {7, 8},
        {6, 1},  {4, 12}, {10, 9}, {11, 12}, {3, 9}, {9, 11}, {7, 9},  {15, 5}}},
      {{2027, 8, 10, 2}, {{1, 3}, {5, 3}, {3, 4}, {0, 2}, {2, 4}, {0, 4}, {7, 5}, {3, 6}}},
      {{9, 5, 5, 2}, {{0, 4}, {0, 2}, {3, 1}, {2, 4}, {1, 4}}},
      {{3, 2, 10, 2}, {{0, 1}}},
      {{31, 5, 6, 3}, {{1, 0}, {1, 4}, {2, 3}, {4, 0}, {3, 0}}},
      {{2027, 8, 10, 3}, {{4, 6}, {4, 0}, {2, 3}, {2, 4}, {3, 6}, {6, 5}, {6, 7}, {1, 2}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(assignedPairs(c.assignment), c.pairs) << "seed " << c.assignment.seed;
    std::string problem;
    const auto read = readAssignmentLine(assignmentLine(c.assignment), problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->version, c.assignment.version);
    EXPECT_EQ(assignedPairs(*read), c.pairs) << "seed " << c.assignment.seed;
  }
}

// What a session shows of the lesson, seen through the tests' own model of
// the class: each union's sizes before it, and what its turn's finds
// (the union's two and the check's two) re-point.
struct Shown {
  bool tie = false, firstWins = false, firstLoses = false, compression = false,
       sameGroup = false;
  // Version 3's: a union's own finds compress, and one walks three links.
  bool unionCompression = false, longPath = false;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "tie " << s.tie << ", first wins " << s.firstWins
             << ", first loses " << s.firstLoses << ", compression "
             << s.compression << ", same group " << s.sameGroup
             << ", union compression " << s.unionCompression << ", long path "
             << s.longPath;
}
Shown shownBy(int nodes, const std::vector<std::pair<int, int>>& pairs) {
  ReferenceForest model(nodes);
  Shown shown;
  const auto root = [&](int x) {
    while (model.parents[x] != x) x = model.parents[x];
    return x;
  };
  for (const auto& [a, b] : pairs) {
    const int sizeA = model.sizes[root(a)], sizeB = model.sizes[root(b)];
    if (root(a) == root(b)) {
      shown.sameGroup = shown.sameGroup || a != b;
    } else {
      shown.tie = shown.tie || sizeA == sizeB;
      shown.firstWins = shown.firstWins || sizeA > sizeB;
      shown.firstLoses = shown.firstLoses || sizeA < sizeB;
    }
    // The union's two finds, made first by hand to see their paths; the
    // union's own then walk what they left, one link at most.
    model.compressed.clear();
    for (int node : {a, b}) {
      model.find(node);
      shown.longPath = shown.longPath || model.lastPath.size() > 3;
    }
    shown.unionCompression =
        shown.unionCompression || !model.compressed.empty();
    model.unify(a, b);
    model.isConnected(a, b);
    shown.compression = shown.compression || !model.compressed.empty();
  }
  return shown;
}

// Checks that the assignment's pairs are all read, of two nodes, and show
// at least expected; returns what they show.
Shown checkSession(const Assignment& assignment, const Shown& expected) {
  const int nodes = assignment.nodes, turns = assignment.turns;
  const auto pairs = assignedPairs(assignment);
  const std::string where = std::to_string(nodes) + " nodes, " +
                            std::to_string(turns) + " turns, seed " +
                            std::to_string(assignment.seed) + ", v" +
                            std::to_string(assignment.version);
  EXPECT_LE(pairs.size(), static_cast<std::size_t>(turns)) << where;
  for (const auto& [a, b] : pairs) {
    EXPECT_TRUE(a >= 0 && a < nodes && b >= 0 && b < nodes && a != b) << where;
  }
  // Every pair is read: none comes after the forest is one group.
  for (std::size_t read = 1; read < pairs.size(); ++read) {
    const std::vector<std::pair<int, int>> before(pairs.begin(),
                                                  pairs.begin() + read);
    EXPECT_GT(after(nodes, before).groups(), 1)
        << where << ": pair " << read + 1;
  }
  const Shown shown = shownBy(nodes, pairs);
  EXPECT_TRUE((!expected.tie || shown.tie) &&
              (!expected.firstWins || shown.firstWins) &&
              (!expected.firstLoses || shown.firstLoses) &&
              (!expected.compression || shown.compression) &&
              (!expected.sameGroup || shown.sameGroup) &&
              (!expected.unionCompression || shown.unionCompression) &&
              (!expected.longPath || shown.longPath))
      << where << ": shows " << shown << "; expected " << expected;
  if (pairs.size() < static_cast<std::size_t>(turns)) {
    EXPECT_EQ(after(nodes, pairs).groups(), 1) << where;
  }
  return shown;
}

// What version 2 promises for nodes and turns: a tie from the first turn, a
// union the first node's group wins from 3 nodes and 2 turns, one it loses
// from 4 nodes and 3 turns, a find that compresses from 5 nodes and 4
// turns, and a pair of two nodes already in one group once the turns
// outnumber the unions that come first.
Shown versionTwoPromise(int nodes, int turns) {
  Shown expected;
  expected.tie = true;
  expected.firstWins = nodes >= 3 && turns >= 2;
  expected.firstLoses = nodes >= 4 && turns >= 3;
  expected.compression = nodes >= 5 && turns >= 4;
  // The dialogue ends at one group: a pair of one group needs another left.
  expected.sameGroup = nodes >= 3 && turns >= std::min(nodes, 5);
  return expected;
}

// Version 2 covers the lesson from the seed, for every size a teacher may
// ask (versionTwoPromise). The session stops short of its turns only when
// its nodes are one group, and the key says what it leaves out.
TEST(AssignmentTest, VersionTwoShowsTheLessonThatFits) {
  for (int nodes = kMinAssignedNodes; nodes <= kMaxAssignedNodes; ++nodes) {
    for (int turns = kMinAssignedTurns; turns <= kMaxAssignedTurns; ++turns) {
      const Shown expected = versionTwoPromise(nodes, turns);
      const bool whole = expected == Shown{true, true, true, true, true};
      for (std::uint32_t seed : {0u, 1u, 2u, 2027u, 4294967295u}) {
        const Assignment assignment{seed, nodes, turns, 2};
        checkSession(assignment, expected);
        EXPECT_EQ(assignmentCoverage(assignment).empty(), whole)
            << nodes << " nodes, " << turns << " turns, seed " << seed;
      }
    }
  }
  // Another seed, another session, even where the lesson just fits.
  EXPECT_NE(assignedPairs({7, 8, 40, 2}), assignedPairs({8, 8, 40, 2}));
  EXPECT_NE(assignedPairs({7, 5, 5, 2}), assignedPairs({8, 5, 5, 2}));
  EXPECT_EQ(assignmentCoverage({7, 4, 3, 2}),
            "With 4 nodes and 3 turns, this assignment leaves out a find that compresses a path "
            "and a pair already in one group: the whole lesson takes at least 5 nodes and 5 "
            "turns.");
  EXPECT_EQ(assignmentCoverage({7, 2, 1, 2}),
            "With 2 nodes and 1 turn, this assignment leaves out a union won by the first node's "
            "larger group, a union lost by the first node's smaller group, a find that "
            "compresses a path, and a pair already in one group: the whole lesson takes at "
            "least 5 nodes and 5 turns.");
  EXPECT_EQ(assignmentCoverage({7, 4, 3, 1}), "");  // version 1 promises nothing
}

// Version 3 shows all that version 2 does, and in the union's own finds,
// which a learner doing it by moves makes (the page plays the check): a
// find that compresses from 6 nodes and 5 turns, and one that walks three
// links, where full compression, halving, splitting and re-pointing the
// start only differ, from 10 nodes and 10 turns. A tree of height 3 takes 8
// nodes; a union walks it only while another group is left, and the first
// group both wins and loses a union only with one node more.
TEST(AssignmentTest, VersionThreeShowsTheLessonInTheUnionsFinds) {
  std::set<std::vector<std::pair<int, int>>> sessions;
  for (int nodes = kMinAssignedNodes; nodes <= kMaxAssignedNodes; ++nodes) {
    for (int turns = kMinAssignedTurns; turns <= kMaxAssignedTurns; ++turns) {
      Shown expected = versionTwoPromise(nodes, turns);
      expected.unionCompression = nodes >= 6 && turns >= 5;
      expected.longPath = nodes >= 10 && turns >= 10;
      const bool whole =
          expected == Shown{true, true, true, true, true, true, true};
      for (std::uint32_t seed :
           {0u, 1u, 2u, 3u, 31u, 2027u, 65536u, 4294967295u}) {
        const Assignment assignment{seed, nodes, turns, 3};
        checkSession(assignment, expected);
        EXPECT_EQ(assignmentCoverage(assignment).empty(), whole)
            << nodes << " nodes, " << turns << " turns, seed " << seed;
        if (nodes == 12 && turns == 16)
          sessions.insert(assignedPairs(assignment));
      }
    }
  }
  EXPECT_EQ(sessions.size(), 8u) << "seeds that make one session";
  EXPECT_EQ(assignmentCoverage({7, 5, 5, 3}),
            "With 5 nodes and 5 turns, this assignment leaves out a union "
            "whose find compresses "
            "a path and a union whose find walks three links or more: the "
            "whole lesson takes at "
            "least 10 nodes and 10 turns.");
  EXPECT_EQ(assignmentCoverage({7, 12, 9, 3}),
            "With 12 nodes and 9 turns, this assignment leaves out a union "
            "whose find walks "
            "three links or more: the whole lesson takes at least 10 nodes and "
            "10 turns.");
  EXPECT_EQ(assignmentCoverage({7, 10, 10, 3}), "");
}

// The compression moves a learner makes on a path of three links or more,
// x0 -> x1 -> x2 -> ... -> root, by its positions: a pick of path[i], or
// of the root (-1); -2 confirms.
struct WrongCompression {
  const char* name;
  std::vector<int> moves;
  std::vector<std::string_view> named;  // for the last move
};
const WrongCompression kWrongCompressions[] = {
    // x0 at its root, then done while x1 waits: the start only.
    {"start_only", {0, -1, -2}, {"start-only"}},
    // x0 at its grandparent: halving or splitting, which part later.
    {"grandparent", {0, 2}, {"halving", "splitting"}},
    // Then done, x1 skipped: halving's, after its grandparent move.
    {"halving", {0, 2, -2}, {"halving"}},
    {"no_compression", {}, {"no-compression"}},
};

// The moves of a find as the learner makes them: its walk, a pick a link
// and then "this is the root", and its compression, two picks a node
// re-pointed and then confirm, or none.
std::size_t movesOf(const Find& find) {
  return find.path.size() +
         (find.repointed.empty() ? 1 : 2 * find.repointed.size() + 1);
}

// In an assignment of version 3 done by moves, a union's find walks three
// links, where the wrong rules of compression make moves of their own, and
// TurnMoves names each.
TEST(AssignmentTest, VersionThreeByMovesPartsTheRulesOfCompression) {
  const auto classMove = [](TurnMoves copy) {
    Evidence ignored;
    return copy.judge({MoveKind::kSame}, ignored).rightMove;
  };
  for (std::uint32_t seed : {0u, 1u, 2028u, 4294967295u}) {
    for (int nodes : {10, 13, 16}) {
      const std::vector<AssignedTurn> turns =
          assignedTurns({seed, nodes, 10, 3});
      const auto walksThree = [](const Step& step) {
        return step.find()->path.size() > 3;
      };
      const auto longTurn =
          std::find_if(turns.begin(), turns.end(), [&](const AssignedTurn& t) {
            const auto steps = stepsOfTurn(t.before, t.a, t.b);
            return walksThree(steps[0]) || walksThree(steps[1]);
          });
      const std::string where =
          std::to_string(nodes) + " nodes, seed " + std::to_string(seed);
      ASSERT_NE(longTurn, turns.end()) << where;
      for (const WrongCompression& c : kWrongCompressions) {
        TurnMoves turn(longTurn->before, longTurn->a, longTurn->b);
        const std::vector<Step> steps = turn.steps();
        const bool first = walksThree(steps[0]);
        const Find& find = *steps[first ? 0 : 1].find();
        // The class's moves up to the long find's compression.
        const std::size_t before =
            first ? find.path.size()
                  : movesOf(*steps[0].find()) + find.path.size();
        Evidence evidence;
        for (std::size_t i = 0; i < before; ++i)
          ASSERT_TRUE(turn.judge(classMove(turn), evidence).right) << where;
        Verdict last = c.moves.empty()
                           ? turn.judge({MoveKind::kNone}, evidence)
                           : Verdict{};
        for (int at : c.moves)
          last = turn.judge(at == -2   ? Move{MoveKind::kConfirm}
                            : at == -1 ? Move{MoveKind::kPick, find.root()}
                                       : Move{MoveKind::kPick,
                                              find.path[static_cast<std::size_t>(at)]},
                            evidence);
        EXPECT_FALSE(last.right) << where << ", " << c.name;
        EXPECT_EQ(last.misconceptions, c.named) << where << ", " << c.name;
      }
    }
  }
}

// The version: new assignments get the latest; a link's v= and an answers
// file's assignment line name it, and name none for version 1.
TEST(AssignmentVersionTest, LinksAndFilesNameTheirVersion) {
  struct Case {
    std::string line;
    int version;          // 0 where the line is refused
    std::string problem;  // part of the refusal
  };
  const std::vector<Case> cases = {
      {"assignment 7 8 10", 1, ""},
      {"assignment 7 8 10 v2", 2, ""},
      {"assignment 7 8 10 v3", 3, ""},
      {"assignment 7 8 10 v4", 0, "version must be a whole number from 1 to 3, not '4'"},
      {"assignment 7 8 10 v1", 0, "expected \"assignment SEED NODES TURNS\""},
      {"assignment 7 8 10 2", 0, "expected \"assignment SEED NODES TURNS\""},
      {"assignment 7 8 10 v02", 0, "expected \"assignment SEED NODES TURNS\""},
      {"assignment 7 8 10 v", 0, "expected"},
      {"assignment 7 8 10 ", 0, "expected"},
      {"assignment 7 8 10 v2 v2", 0, "expected"},
      {"assignment 7 8", 0, "expected"},
      {"assignments 7 8 10", 0, "expected"},
      {"assignment -5 8 10 v2", 0, "The assignment's seed"},
  };
  for (const Case& c : cases) {
    std::string problem;
    const auto read = readAssignmentLine(c.line, problem);
    ASSERT_EQ(read.has_value(), c.version != 0) << c.line << ": " << problem;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.line << ": " << problem;
    if (!read) continue;
    EXPECT_EQ(read->version, c.version) << c.line;
    EXPECT_EQ(assignmentLine(*read), c.line);
  }
  std::string problem;
  EXPECT_EQ(readAssignment("7", "8", "10", problem)->version, kAssignmentVersion);
  EXPECT_EQ(readAssignment("7", "8", "10", "", problem)->version, 1);
  EXPECT_EQ(kAssignmentVersion, 3);
  EXPECT_EQ(readAssignment("7", "8", "10", "2", problem)->version, 2);
  EXPECT_EQ(readAssignment("7", "8", "10", "3", problem)->version, 3);
  for (const char* version : {"0", "4", "x", "2x"}) {
    EXPECT_FALSE(readAssignment("7", "8", "10", version, problem)) << version;
    EXPECT_NE(problem.find("version must be a whole number from 1 to 3"), std::string::npos)
        << problem;
  }
  EXPECT_EQ(assignmentFragment({7, 3, 2, 2}), "assign=7&nodes=3&turns=2&v=2");
  EXPECT_EQ(assignmentFragment({7, 3, 2, 3}, true), "assign=7&nodes=3&turns=2&v=3&do=1");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Each answers file grades against its own version's session: a right file
// of version 1, from keys worked out apart, grades full, and the same
// answers named as version 2's grade against another session.
TEST(AssignmentVersionTest, EachFileGradesAgainstItsVersion) {
  const AnswerKey& key = kAnswerKeys[0];
  const std::string older = answersFileOf(key, "Ada");
  const std::string line = "\n" + assignmentLine(key.assignment) + "\n";
  ASSERT_NE(older.find(line), std::string::npos) << older;
  Assignment newer = key.assignment;
  newer.version = 2;
  std::string problem;
  const auto right = readAnswersFile(older, problem);
  ASSERT_TRUE(right) << problem;
  const auto full = gradeAnswers(*right, problem);
  ASSERT_TRUE(full) << problem;
  EXPECT_EQ(full->right, full->total);
  const auto misread = readAnswersFile(replaced(older, line, "\n" + assignmentLine(newer) + "\n"),
                                       problem);
  ASSERT_TRUE(misread) << problem;
  EXPECT_EQ(misread->assignment.version, 2);
  const auto other = gradeAnswers(*misread, problem);
  ASSERT_TRUE(other) << problem;
  EXPECT_LT(other->right, other->total);
}

ChildResult drawWith(const std::vector<std::string>& arguments) {
  ChildOptions options;
  options.arguments = arguments;
  return runProgram(kDraw, "", options);
}

// The teacher's side: the link and the key, and a clear refusal of an
// assignment out of range.
TEST(GradingTest, PrintsTheLinkAndTheKey) {
  const ChildResult key = drawWith({"--assignment", "7", "--nodes", "4", "--turns", "3"});
  EXPECT_EQ(key.exitCode, 0) << key.err;
  EXPECT_NE(key.out.find("unionfind.html#assign=7&nodes=4&turns=3&v=3\n"), std::string::npos)
      << key.out;
  EXPECT_NE(key.out.find("\nWith 4 nodes and 3 turns, this assignment leaves out a find that "
                         "compresses a path, a pair already in one group, a union whose find "
                         "compresses a path, and a union whose find walks three links or more"),
            std::string::npos)
      << key.out;
  // The first union is a tie of two single nodes, which the first wins.
  const auto pairs = assignedPairs({7, 4, 3, 3});
  const std::string a = std::to_string(pairs[0].first), b = std::to_string(pairs[0].second);
  EXPECT_NE(key.out.find("turn 1: unify " + a + " with " + b + "\n  root: " + a +
                         "\n  repointed: none\n  union: " + b + " goes under " + a +
                         " (a tie, won by the first node's root)\n"),
            std::string::npos)
      << key.out;
  const ChildResult wrong = drawWith({"--assignment=7", "--nodes=99", "--turns=3"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("node count must be a whole number from 2 to 16, not '99'"),
            std::string::npos)
      << wrong.err;
  EXPECT_EQ(drawWith({"--assignment=7", "--nodes=4"}).exitCode, 2);
  EXPECT_EQ(drawWith({"--csv"}).exitCode, 2);
}

}  // namespace
