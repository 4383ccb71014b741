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
// Grading works the answers out. Writing is the page's: what it saves is
// what reading reads back.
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
// The first words of the other lines, and the word of the score.
inline constexpr std::string_view kNameWord = "name";
inline constexpr std::string_view kAnswerWord = "answer";
inline constexpr std::string_view kMoveWord = "move";
inline constexpr std::string_view kScoreWord = "score";
inline constexpr std::string_view kScoreOfWord = "of";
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

// A learner's name as the page saves it: each run of control characters
// (U+0000 to U+001F and U+007F) one space, and the white space at either end
// taken off, as JavaScript's trim() takes it.
std::string savedName(std::string_view typed);

// The text of file as the page saves it, which readAnswersFile reads back:
// its name as savedName gives it, on a line of its own where that is not
// empty; its answers, or with byMoves its moves, in their order; and the
// score it claims. Its answers' givens are one line each.
std::string answersFileText(const AnswersFile& file);
