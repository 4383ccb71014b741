// SPDX-License-Identifier: MIT
// Grading: a learner's saved answers to an assignment, read and marked
// again from its seed, whatever score the file claims.
//
// An answers file, as the web edition saves it, a line each:
//   unionfind answers 1
//   assignment SEED NODES TURNS   (then " v2" for version 2: see
//                                  readAssignmentLine)
//   name NAME                      (optional)
//   answer TURN KIND GIVEN         (a question's answer, as typed)
//   score RIGHT of ANSWERED        (the score the page showed, last)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Assignment.h"

// The first line of an answers file of this version.
inline constexpr std::string_view kAnswersHeading = "unionfind answers 1";
// The largest answers file read: 40 turns of 16-node answers is 10 KiB.
inline constexpr std::size_t kMaxAnswersBytes = 1 << 20;

struct Grade {
  std::string name;
  Assignment assignment;
  int right = 0, answered = 0, total = 0;
  int claimedRight = 0, claimedAnswered = 0;
  std::vector<std::string> missed;  // "turn 2 union", wrong or not answered
  bool claimMatches() const {
    return claimedRight == right && claimedAnswered == answered;
  }
};

// The grade of the answers file text; nullopt, with "line N: what is wrong"
// in problem, where it is not one, or is cut short.
std::optional<Grade> gradeAnswers(std::string_view text, std::string& problem);

// The grades as a table for a terminal, or as CSV, a row a file; a file
// that could not be read has its problem where the grade would be.
struct GradedFile {
  std::string path;
  std::optional<Grade> grade;
  std::string problem;
};
std::string gradeTable(const std::vector<GradedFile>& files);
std::string gradeCsv(const std::vector<GradedFile>& files);

// The link to hand out (after the page's address) and the answer key.
std::string answerKey(const Assignment& assignment);
