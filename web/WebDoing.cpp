// SPDX-License-Identifier: MIT
// Doing it yourself, the web edition's C++ side: the turn whose pair was
// read last, done by the learner move by move, each move judged by the
// session's tutor, so that the page holds no answer before the move is
// made.
#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>

#include "Tutor.h"
#include "WebEdition.h"

extern "C" {

// The move asked for, "action<TAB>node<TAB>prompt": the action walk,
// compress, link or check, and the node the move is about (-1 for none).
EMSCRIPTEN_KEEPALIVE const char* doAsked() {
  const TurnMoves* turn = sessionTutor().doing();
  return reply(turn
                   ? std::string(actionName(turn->action())) + "\t" +
                         std::to_string(turn->current()) + "\t" + turn->prompt()
                   : "");
}

// Starts the turn whose pair was read last, with its check's two finds
// as moves too where doCheck; returns its first move asked.
EMSCRIPTEN_KEEPALIVE const char* doBegin(int doCheck) {
  sessionTutor().begin(doCheck != 0);
  return doAsked();
}

// The parents as the moves made so far have left them, by a space: what
// the stage draws once a move is made.
EMSCRIPTEN_KEEPALIVE const char* doParents() {
  std::string parents;
  if (const TurnMoves* turn = sessionTutor().doing()) {
    for (int p : turn->forest().parent)
      parents += (parents.empty() ? "" : " ") + std::to_string(p);
  }
  return reply(std::move(parents));
}

// Judges move, the learner's, and makes the class's: "right or
// wrong<TAB>the class's move<TAB>why<TAB>the misconceptions named, by a
// space", then a line a misconception, "name<TAB>its words<TAB>the words of
// the comparison's rule that makes it, or nothing for a slip". "" for a
// move it cannot read, or when no move is asked.
EMSCRIPTEN_KEEPALIVE const char* doMove(const char* given) {
  const std::optional<Verdict> v = sessionTutor().move(given);
  if (!v) return reply("");
  std::string names, words;
  for (std::string_view name : v->misconceptions) {
    names += (names.empty() ? "" : " ") + std::string(name);
    const Misconception* m = misconceptionNamed(name);
    words += "\n" + std::string(name) + "\t" + m->words + "\t" +
             (m->rule ? m->rule : "");
  }
  return reply(std::string(v->right ? "right" : "wrong") + "\t" +
               moveText(v->rightMove) + "\t" + v->why + "\t" + names + words);
}
}
