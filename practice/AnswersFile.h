// SPDX-License-Identifier: MIT
// AnswersFile: a learner's saved answers to an assignment, read as the web
// edition saves them, a line each:
//   unionfind answers 1
//   assignment SEED NODES TURNS
//   name NAME                      (optional)
//   answer TURN KIND GIVEN         (a question's answer, as typed)
//   score RIGHT of ANSWERED        (the score the page showed, last)
// An assignment done by moves (its link's &do=1) has " do" at the end of
// its assignment line, and a move line where the others have answers:
//   move TURN GIVEN                (a move as made: "pick 3", "root",
//                                   "confirm", "none" or "same")
//   score RIGHT of MADE            (the moves right of those made)
// its moves in the order made, which is how they are judged again.
// Reading checks the file's form and which questions its assignment asks;
// Grading works the answers out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Assignment.h"
#include "Quiz.h"
#include "TurnMoves.h"

// The first line of an answers file of this version.
inline constexpr std::string_view kAnswersHeading = "unionfind answers 1";
// What ends the assignment line of an assignment done by moves.
inline constexpr std::string_view kByMovesMark = " do";
// The largest answers file read: 40 turns of 16-node answers is 10 KiB.
inline constexpr std::size_t kMaxAnswersBytes = 1 << 20;

struct GivenAnswer {
  std::size_t line = 0;  // where the file gives it, for messages
  int turn = 0;          // from 1
  QuestionKind kind = QuestionKind::kRoot;
  std::string given;  // as typed
};

struct GivenMove {
  std::size_t line = 0;  // where the file gives it, for messages
  int turn = 0;          // from 1
  Move move;
};

struct AnswersFile {
  Assignment assignment;
  bool byMoves = false;              // done by moves: moves, and no answers
  std::string name;                  // as saved: "" where the file names no one
  std::vector<GivenAnswer> answers;  // at most one a question, in file order
  std::vector<GivenMove> moves;      // in the order made
  int claimedRight = 0, claimedAnswered = 0;
};

// The answers file of text; nullopt, with "line N: what is wrong" in
// problem, where it is not one, or is cut short.
std::optional<AnswersFile> readAnswersFile(std::string_view text,
                                           std::string& problem);

// The assignment as an answers file names it, its numbers in one form:
// "7 8 10" for a seed written 007, "7 8 10 v2" for one of version 2.
std::string assignmentWords(const Assignment& assignment);
