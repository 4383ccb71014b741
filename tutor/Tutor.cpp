// SPDX-License-Identifier: MIT
#include "Tutor.h"

#include "Questions.h"

// Replaces all that belongs to one turn, while the answers, moves, scores and evidence_ carry on
// through the session. Clearing marked_ lets mark() record once more.
void Tutor::pairRead(const ReadTurn& turn) {
  turn_ = static_cast<int>(turn.turn);
  nodes_ = turn.nodes;
  forest_ = turn.forest;
  pair_ = turn.pair;
  questions_ = questionsOfTurn(turn.turn, turn.nodes, turn.steps);
  marked_ = false;
  form_ = questionsForm(std::string(turn.sectionId), questions_, turn.nodes);
  listedSection_ = turn.listedSection;
  // The turn done before ends here: no move of it is judged as this one's.
  doing_.reset();
}

std::vector<Tutor::Mark> Tutor::mark(
    const std::map<QuestionKind, std::string>& given) {
  // Both sides are compared in canonical form, so another spelling of the same answer counts as
  // right.
  std::vector<Mark> marks;
  for (const Question& question : questions_) {
    const auto it = given.find(question.kind);
    const std::string answer =
        it == given.end() ? ""
                          : canonicalAnswer(question.kind, it->second, nodes_);
    // An answer that reads as none of its kind is kept as "?", which
    // --grade reads as none too: kept as "", a set of nodes would read as
    // "none".
    marks.push_back({question.kind, answer == question.answer,
                     answer.empty() ? "?" : answer,
                     answerInWords(question.kind, question.answer),
                     question.reason});
  }
  // A repeated call still returns marks for the answers it was given, but the record and score
  // keep the first ones.
  if (marked_) return marks;
  marked_ = true;
  for (const Mark& m : marks) {
    // Questions left out are recorded too: of three, with one right and one left out, of grows by
    // 3 and right by 1.
    answers_.push_back(
        {.line = 0, .turn = turn_, .kind = m.kind, .given = m.given});
    ++answersScore_.of;
    if (m.right) ++answersScore_.right;
  }
  return marks;
}

bool Tutor::begin(bool doCheck) {
  if (turn_ == 0) return false;
  // Beginning again drops the turn under way, but moves already made stay in moves_ and the score.
  doing_.emplace(forest_, pair_.first, pair_.second, doCheck);
  return true;
}

std::optional<Verdict> Tutor::move(std::string_view given) {
  if (!doing_ || doing_->action() == Action::kCheck) return std::nullopt;
  // A move that can't be read returns before anything is judged or counted, so it costs the
  // learner nothing.
  const std::optional<Move> move = moveNamed(given, doing_->forest().nodes());
  if (!move) return std::nullopt;
  Verdict verdict = doing_->judge(*move, evidence_);
  moves_.push_back({.line = 0, .turn = turn_, .move = *move});
  ++movesScore_.of;
  if (verdict.right) ++movesScore_.right;
  return verdict;
}

std::string Tutor::answersFile(std::string_view name, bool byMoves) const {
  if (!assignment_) return "";
  // Score and list are picked by the same flag, so claimedAnswered equals the length of the list
  // written.
  const Score score = byMoves ? movesScore_ : answersScore_;
  return answersFileText(
      {.assignment = *assignment_,
       .byMoves = byMoves,
       .name = std::string(name),
       .answers = byMoves ? std::vector<GivenAnswer>{} : answers_,
       .moves = byMoves ? moves_ : std::vector<GivenMove>{},
       .claimedRight = score.right,
       .claimedAnswered = score.of});
}
