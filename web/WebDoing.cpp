// SPDX-License-Identifier: MIT
// Doing it yourself, the web edition's C++ side: the turn whose pair was
// read last, done by the learner move by move (TurnMoves), each move
// judged here, so that the page holds no answer before the move is made.
// A page runs one session a module, so what the learner's moves have
// shown so far is the session's.
#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>

#include "TurnMoves.h"
#include "WebLesson.h"

namespace {

std::optional<TurnMoves> turn;
Evidence evidence;

}  // namespace

extern "C" {

// The move asked for, "action<TAB>node<TAB>prompt": the action walk,
// compress, link or check, and the node the move is about (-1 for none).
EMSCRIPTEN_KEEPALIVE const char* doAsked() {
  static std::string asked;
  asked = turn ? std::string(actionName(turn->action())) + "\t" +
                     std::to_string(turn->current()) + "\t" + turn->prompt()
               : "";
  return asked.c_str();
}

// Starts the turn whose pair was read last, with its check's two finds
// as moves too where doCheck; returns its first move asked.
EMSCRIPTEN_KEEPALIVE const char* doBegin(int doCheck) {
  const LessonBuilder& lesson = currentLesson();
  turn.emplace(lesson.askedForest(), lesson.askedPair().first,
               lesson.askedPair().second, doCheck != 0);
  return doAsked();
}

// The parents as the moves made so far have left them, by a space: what
// the stage draws once a move is made.
EMSCRIPTEN_KEEPALIVE const char* doParents() {
  static std::string parents;
  parents.clear();
  if (turn) {
    for (int p : turn->forest().parent)
      parents += (parents.empty() ? "" : " ") + std::to_string(p);
  }
  return parents.c_str();
}

// Judges move, the learner's, and makes the class's: "right or
// wrong<TAB>the class's move<TAB>why<TAB>the misconceptions named, by a
// space", then a line a misconception, "name<TAB>its words". "" for a move
// it cannot read, or when no move is asked.
EMSCRIPTEN_KEEPALIVE const char* doMove(const char* given) {
  static std::string verdict;
  verdict.clear();
  if (!turn || turn->action() == Action::kCheck) return verdict.c_str();
  const std::optional<Move> move = moveNamed(given, turn->forest().nodes());
  if (!move) return verdict.c_str();
  const Verdict v = turn->judge(*move, evidence);
  std::string names, words;
  for (std::string_view name : v.misconceptions) {
    names += (names.empty() ? "" : " ") + std::string(name);
    words +=
        "\n" + std::string(name) + "\t" + std::string(misconceptionWords(name));
  }
  verdict = std::string(v.right ? "right" : "wrong") + "\t" +
            moveText(v.rightMove) + "\t" + v.why + "\t" + names + words;
  return verdict.c_str();
}
}
