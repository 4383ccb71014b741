// SPDX-License-Identifier: MIT
// The tutor: an assignment's session drawn as the web page draws it, each
// turn answered or done move by move as it is asked, then the answers file
// the tutor writes read back and graded from the seed, which must agree with
// the tutor's own score; and the name as the file saves it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AnswersFile.h"
#include "Assignment.h"
#include "ChildProcess.h"
#include "DialogueSession.h"
#include "Forest.h"
#include "Grading.h"
#include "LessonBuilder.h"
#include "TurnSteps.h"
#include "Tutor.h"

namespace {

// The learner: what to give for the nth turn asked.
using Answerer = std::function<void(Tutor& tutor, int n)>;

// Answers each question from the key worked out from the seed, but every
// third one with nonsense, and some with spaces about the right answer,
// which still count: a mix the score must count.
Answerer predicting(const Assignment& assignment) {
  return [key = assignedTurns(assignment)](Tutor& tutor, int n) {
    std::map<QuestionKind, std::string> given;
    int i = n;
    for (const Question& question : key[n].questions)
      given[question.kind] = ++i % 3 == 0 ? "nonsense"
                             : i % 2 == 0 ? "  " + question.answer + " "
                                          : question.answer;
    const std::vector<Tutor::Mark> marks = tutor.mark(given);
    ASSERT_EQ(marks.size(), key[n].questions.size());
    // Marked again, it is not recorded again.
    const std::size_t recorded = tutor.answers().size();
    tutor.mark(given);
    EXPECT_EQ(tutor.answers().size(), recorded);
  };
}

// A wrong move where right is asked, one a misconception names where one
// fits: the union's winner hung under its loser, a node with a parent
// called the root, a root walked on from. probe has made the right move.
Move wrongFor(Move right, Action action, const TurnMoves& probe) {
  const int nodes = probe.forest().nodes();
  if (action == Action::kLink && right.kind == MoveKind::kPick)
    return {MoveKind::kPick, probe.forest().parent[right.node]};
  if (action == Action::kWalk && right.kind == MoveKind::kPick)
    return {MoveKind::kRoot};
  if (action == Action::kWalk)
    return {MoveKind::kPick, (probe.current() + 1) % nodes};
  return {right.kind == MoveKind::kSame ? MoveKind::kRoot : MoveKind::kSame};
}

// Makes each move, a wrong one every third time, and counts the
// misconceptions named: the class's move is found on a copy of the turn,
// so that the tutor's own is judged once.
Answerer doing(std::map<std::string, int>& named) {
  return [&named](Tutor& tutor, int n) {
    ASSERT_TRUE(tutor.begin(false));
    for (int k = 0; tutor.doing()->action() != Action::kCheck; ++k) {
      TurnMoves probe = *tutor.doing();
      Evidence none;
      const Action action = probe.action();
      const Move right = probe.judge({MoveKind::kSame}, none).rightMove;
      const Move given =
          (n + k) % 3 == 0 ? wrongFor(right, action, probe) : right;
      const std::optional<Verdict> verdict = tutor.move(moveText(given));
      ASSERT_TRUE(verdict);
      EXPECT_EQ(verdict->right, given == right);
      for (std::string_view name : verdict->misconceptions)
        ++named[std::string(name)];
    }
  };
}

// The session of assignment drawn as the page draws it, a line at a time,
// with answer called as each turn is asked.
void run(const Assignment& assignment, Tutor& tutor, Answerer answer) {
  const ChildResult session = runProgram(kProgram, assignedInput(assignment));
  // An assignment whose nodes are not one group by its last turn leaves
  // the dialogue waiting for a pair, as the page does.
  ASSERT_FALSE(session.out.empty()) << session.err;
  DrawOptions options;
  options.text = false;
  options.page = true;
  options.turns = &tutor;
  LessonBuilder lesson(options);
  StringSink contents, sections;
  PageSinks page{contents, sections};
  int asked = 0;
  for (std::string_view rest = session.out; !rest.empty();) {
    const std::size_t end = rest.find('\n') + 1;
    lesson.add(rest.substr(0, end), &page, [](std::size_t) {});
    rest.remove_prefix(end == 0 ? rest.size() : end);
    if (!tutor.takeQuestions().empty()) answer(tutor, asked++);
  }
  lesson.endInput(&page);
  EXPECT_EQ(asked, static_cast<int>(assignedTurns(assignment).size()));
}

struct Case {
  const char* what;
  Assignment assignment;
  bool byMoves;
};

const Case kCases[] = {
    {"predicting, 6 nodes", {2026, 6, 8, 2}, false},
    {"predicting, 16 nodes", {7, 16, 12, 2}, false},
    {"predicting, version 1", {41, 5, 6, 1}, false},
    {"doing, 6 nodes", {2026, 6, 8, 2}, true},
    {"doing, 16 nodes", {7, 16, 12, 2}, true},
};

}  // namespace

TEST(TutorTest, TheFileItWritesGradesAsItScored) {
  for (const Case& c : kCases) {
    Tutor tutor;
    tutor.assign(c.assignment);
    std::map<std::string, int> named;
    run(c.assignment, tutor,
        c.byMoves ? doing(named) : predicting(c.assignment));
    const Tutor::Score score =
        c.byMoves ? tutor.movesScore() : tutor.answersScore();
    ASSERT_GT(score.right, 0) << c.what;
    ASSERT_LT(score.right, score.of) << c.what;
    const std::string text =
        tutor.answersFile("\t Ada\x01\x02 Lovelace\x7f\n", c.byMoves);
    std::string problem;
    const auto file = readAnswersFile(text, problem);
    ASSERT_TRUE(file) << c.what << ": " << problem << "\n" << text;
    EXPECT_EQ(file->name, "Ada  Lovelace") << c.what;
    EXPECT_EQ(file->byMoves, c.byMoves) << c.what;
    const auto grade = gradeAnswers(*file, problem);
    ASSERT_TRUE(grade) << c.what << ": " << problem << "\n" << text;
    EXPECT_EQ(grade->right, score.right) << c.what;
    EXPECT_EQ(grade->answered, score.of) << c.what;
    EXPECT_EQ(grade->answered, grade->total) << c.what;
    EXPECT_TRUE(grade->claimMatches()) << c.what << "\n" << text;
    EXPECT_EQ(grade->misconceptions, named) << c.what;
    EXPECT_EQ(named.empty(), !c.byMoves) << c.what;
    // The record is what the file holds, in order.
    if (c.byMoves) {
      ASSERT_EQ(file->moves.size(), tutor.moves().size()) << c.what;
      for (std::size_t i = 0; i < file->moves.size(); ++i) {
        EXPECT_EQ(file->moves[i].turn, tutor.moves()[i].turn) << c.what;
        EXPECT_EQ(file->moves[i].move, tutor.moves()[i].move) << c.what;
      }
    } else {
      ASSERT_EQ(file->answers.size(), tutor.answers().size()) << c.what;
      for (std::size_t i = 0; i < file->answers.size(); ++i)
        EXPECT_EQ(file->answers[i].given, tutor.answers()[i].given) << c.what;
    }
  }
}

// The name as the page saves it: control characters, a run of them one
// space, and the white space JavaScript's trim() takes, at either end.
TEST(TutorTest, SavesTheNameOnOneLine) {
  const struct {
    std::string_view typed, saved;
  } cases[] = {
      {"Ada", "Ada"},
      {"  Ada Lovelace  ", "Ada Lovelace"},
      {"Ada\tLovelace", "Ada Lovelace"},
      {"Ada\r\n\x01Lovelace", "Ada Lovelace"},
      {"\x1b[31mred\x7f", "[31mred"},
      {"\xe3\x80\x80Zo\xc3\xab\xc2\xa0\xef\xbb\xbf", "Zo\xc3\xab"},
      {"Zo\xc2\xa0\xc3\xab", "Zo\xc2\xa0\xc3\xab"},  // kept within
      {"\xe2\x80\x8bX", "\xe2\x80\x8bX"},            // U+200B is no white space
      {"\n\t \xe2\x80\xa8", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(savedName(c.typed), c.saved) << c.typed;
    AnswersFile file;
    file.assignment = {7, 4, 3, 2};
    file.name = c.typed;
    const std::string text = answersFileText(file);
    EXPECT_EQ(text.find("\nname ") != std::string::npos, !c.saved.empty())
        << text;
    std::string problem;
    const auto read = readAnswersFile(text, problem);
    ASSERT_TRUE(read) << problem << "\n" << text;
    EXPECT_EQ(read->name, c.saved);
  }
}

// A turn's moves end where the next pair is read: until that turn is
// begun, no move is asked, and none is judged against the turn before or
// kept as the new turn's.
TEST(TutorTest, TheNextPairEndsTheTurnBeingDone) {
  const Forest forest = Forest::singletons(4);
  const auto told = [&forest](Tutor& tutor, std::int64_t turn) {
    const std::vector<Step> steps = stepsOfTurn(forest, 0, 1);
    tutor.pairRead({forest, {0, 1}, turn, 4, steps, "turn", "listed"});
  };
  Tutor tutor;
  told(tutor, 1);
  ASSERT_TRUE(tutor.begin(false));
  ASSERT_TRUE(tutor.move("root"));
  told(tutor, 2);
  EXPECT_EQ(tutor.doing(), nullptr);
  EXPECT_FALSE(tutor.move("none"));
  ASSERT_EQ(tutor.moves().size(), 1u);
  EXPECT_EQ(tutor.moves()[0].turn, 1);
  EXPECT_EQ(tutor.movesScore().of, 1);
  ASSERT_TRUE(tutor.begin(false));
  EXPECT_EQ(tutor.doing()->prompt(), "Find 0: pick the parent of 0.");
}
