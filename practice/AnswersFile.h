// SPDX-License-Identifier: MIT
// AnswersFile: a learner's saved answers to an assignment, read as the web
// edition saves them, a line each:
//   unionfind answers 1
//   assignment SEED NODES TURNS
//   name NAME                      (optional)
//   answer TURN KIND GIVEN         (a question's answer, as typed)
//   score RIGHT of ANSWERED        (the score the page showed, last)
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

// The first line of an answers file of this version.
inline constexpr std::string_view kAnswersHeading = "unionfind answers 1";
// The largest answers file read: 40 turns of 16-node answers is 10 KiB.
inline constexpr std::size_t kMaxAnswersBytes = 1 << 20;

struct GivenAnswer {
  std::size_t line = 0;  // where the file gives it, for messages
  int turn = 0;          // from 1
  QuestionKind kind = QuestionKind::kRoot;
  std::string given;  // as typed
};

struct AnswersFile {
  Assignment assignment;
  std::string name;                  // as saved: "" where the file names no one
  std::vector<GivenAnswer> answers;  // at most one a question, in file order
  int claimedRight = 0, claimedAnswered = 0;
};

// The answers file of text; nullopt, with "line N: what is wrong" in
// problem, where it is not one, or is cut short.
std::optional<AnswersFile> readAnswersFile(std::string_view text,
                                           std::string& problem);

// The assignment as an answers file names it, its numbers in one form:
// "7 8 10" for a seed written 007, "7 8 10 v2" for one of version 2.
std::string assignmentWords(const Assignment& assignment);
