// SPDX-License-Identifier: MIT
// Tutor: asks the learner about each turn, marks what they give, keeps the
// score and the record of it as it was read, and writes that record as an
// answers file: for predicting (a turn's questions, answered before its
// steps show) and doing it yourself (the turn's moves, judged one at a
// time) alike, in an assignment or not. The lesson's builder tells it of
// each turn as its pair is read. A tutor serves one session, as a page
// runs one. It does no I/O: the web edition asks it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AnswersFile.h"
#include "Assignment.h"
#include "Forest.h"
#include "Quiz.h"
#include "TurnMoves.h"
#include "TurnObserver.h"

class Tutor final : public TurnObserver {
 public:
  // The turn whose pair was just read becomes the turn asked about; the
  // turn being done, if any, ends.
  void pairRead(const ReadTurn& turn) override;

  // The turn asked about's section as it was listed, before its pair.
  const std::string& listedSection() const { return listedSection_; }

  // Predicting. The form of the questions about the turn asked, once; ""
  // when there are none new.
  std::string takeQuestions() { return std::move(form_); }
  struct Mark {
    QuestionKind kind;
    bool right = false;
    std::string given;  // in canonical form, "?" for no answer of its kind
    std::string answerInWords;
    std::string reason;
  };
  // Marks given, the answers to the turn's questions by kind (a question
  // given none has none), and keeps them with the score: once a turn, so
  // that marking it again records nothing more.
  std::vector<Mark> mark(const std::map<QuestionKind, std::string>& given);

  // Doing it yourself. Starts the turn asked, with its check's two finds
  // as moves too where doCheck; false where no turn has been read.
  bool begin(bool doCheck);
  // The turn being done, where one has begun.
  const TurnMoves* doing() const { return doing_ ? &*doing_ : nullptr; }
  // Judges the move given, as the page names it, with what the session's
  // moves have shown so far, makes the class's, and keeps it with the
  // score; nullopt where no move is asked or given names none.
  std::optional<Verdict> move(std::string_view given);

  // The record, as read: the answers given ([turn, kind, given]) and the
  // moves made ([turn, move]), in their order, and each one's score.
  struct Score {
    int right = 0;
    int of = 0;  // the answers given, or the moves made
  };
  const std::vector<GivenAnswer>& answers() const { return answers_; }
  Score answersScore() const { return answersScore_; }
  const std::vector<GivenMove>& moves() const { return moves_; }
  Score movesScore() const { return movesScore_; }

  // The assignment the session is, for the answers file; nullopt for none.
  void assign(const std::optional<Assignment>& assignment) {
    assignment_ = assignment;
  }
  const std::optional<Assignment>& assignment() const { return assignment_; }
  // The answers file of the record so far, of the learner named name (as
  // typed): the answers, or with byMoves the moves. "" with no assignment.
  std::string answersFile(std::string_view name, bool byMoves) const;

 private:
  // The turn asked about.
  int turn_ = 0;  // from 1; 0 before the first
  int nodes_ = 0;
  Forest forest_;
  Pair pair_;
  std::vector<Question> questions_;
  bool marked_ = false;
  std::string form_, listedSection_;
  std::optional<TurnMoves> doing_;

  // What the learner's moves have shown of the wrong rules, this session.
  Evidence evidence_;
  std::vector<GivenAnswer> answers_;
  std::vector<GivenMove> moves_;
  Score answersScore_, movesScore_;
  std::optional<Assignment> assignment_;
};
