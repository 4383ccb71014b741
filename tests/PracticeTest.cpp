// SPDX-License-Identifier: MIT
// Predicting and assignments: the questions of a turn and their answers,
// an assignment from its seed, and its link and key through unionfind-draw
// (grading what a learner saved is GradingTest.cpp's).
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Assignment.h"
#include "ChildProcess.h"
#include "DrawSupport.h"
#include "Quiz.h"
#include "TurnSteps.h"

namespace {

Forest singletons(int nodes) {
  Forest forest;
  forest.parent.resize(static_cast<std::size_t>(nodes));
  std::iota(forest.parent.begin(), forest.parent.end(), 0);
  forest.size.assign(static_cast<std::size_t>(nodes), 1);
  return forest;
}

// The forest after unifying pairs in order.
Forest after(int nodes, const std::vector<std::pair<int, int>>& pairs) {
  Forest forest = singletons(nodes);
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
    Forest forest = singletons(nodes);
    std::set<QuestionKind> seen;
    for (long long turn = 1; turn <= 3 * nodes; ++turn) {
      const int a = static_cast<int>(random() % static_cast<unsigned>(nodes));
      const int b = static_cast<int>(random() % static_cast<unsigned>(nodes));
      const std::vector<Step> steps = stepsOfTurn(forest, a, b);
      std::vector<QuestionKind> kinds;
      for (const Question& q : questionsOfTurn(turn, nodes, steps)) kinds.push_back(q.kind);
      EXPECT_EQ(kinds, kindsOfTurn(turn, nodes)) << nodes << " nodes, turn " << turn;
      EXPECT_GE(kinds.size(), 3u);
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
      {QuestionKind::kUnion, "4 under 0 tie", "4 under 0 tie"},
      {QuestionKind::kUnion, "4 under 4 tie", ""},
      {QuestionKind::kUnion, "4 under 0 bigger", ""},
      {QuestionKind::kUnion, "4 under  tie", ""},
      {QuestionKind::kLinks, "16", "16"},
      {QuestionKind::kLinks, "17", ""},  // more than two finds can walk
      {QuestionKind::kParents, "0 0 1 1 2 2 3 3", "0 0 1 1 2 2 3 3"},
      {QuestionKind::kParents, "0 0 1 1 2 2 3", ""},
      {QuestionKind::kParents, "99999999999999999999 0 1 1 2 2 3 3", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(canonicalAnswer(c.kind, c.given, 8), c.canonical)
        << kindName(c.kind) << " \"" << c.given << "\"";
}

// An assignment's numbers, each in its range or refused with a sentence.
TEST(AssignmentTest, ReadsItsNumbersWithinTheirLimits) {
  struct Case {
    const char *seed, *nodes, *turns;
    const char* problem;  // "" when it is read
  };
  const std::vector<Case> cases = {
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
    EXPECT_EQ(assignment.has_value(), std::string(c.problem).empty()) << c.seed;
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
    EXPECT_EQ(after(4, pairs).groups(), pairs.size() < 40 ? 1 : after(4, pairs).groups());
  }
  EXPECT_EQ(assignedInput({7, 3, 2}).substr(0, 2), "3\n");
  EXPECT_EQ(assignmentFragment({7, 3, 2}), "assign=7&nodes=3&turns=2");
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
  EXPECT_NE(key.out.find("unionfind.html#assign=7&nodes=4&turns=3\n"), std::string::npos)
      << key.out;
  const auto pairs = assignedPairs({7, 4, 3});
  EXPECT_NE(key.out.find("turn 1: unify " + std::to_string(pairs[0].first) + " with " +
                         std::to_string(pairs[0].second) + "\n  root: "),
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
