// SPDX-License-Identifier: MIT
// Grading: a learner's saved answers to an assignment marked again from its
// seed, whatever score the file claims; and the grades of a class as a
// table or CSV.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AnswersFile.h"
#include "Assignment.h"

struct Grade {
  std::string name;  // as saved
  Assignment assignment;
  int right = 0, answered = 0, total = 0;
  int claimedRight = 0, claimedAnswered = 0;
  std::vector<std::string> missed;  // "turn 2 union", wrong or not answered
  // Of an assignment done by moves, where answered counts the moves made,
  // total those of every turn, and missed names a move by its action
  // ("turn 2 link"): how often each misconception was named.
  bool byMoves = false;
  std::map<std::string, int> misconceptions;
  bool claimMatches() const {
    return claimedRight == right && claimedAnswered == answered;
  }
};

// The grade of what an answers file holds; nullopt, with "line N: what is
// wrong" in problem, where it answers a turn its assignment never reached.
std::optional<Grade> gradeAnswers(const AnswersFile& file,
                                  std::string& problem);
// The same for the text of an answers file, read first.
std::optional<Grade> gradeAnswers(std::string_view text, std::string& problem);

// The grades as a table for a terminal, or as CSV, a row a file; a file
// that could not be read has its problem where the grade would be.
struct GradedFile {
  std::string path;
  std::optional<Grade> grade;
  std::string problem;
  bool anotherAssignment = false;  // not the class's
};
// Marks each graded file that answers another assignment than set, or, with
// none set, than the one most of them answer (the first's of those that
// tie), and with byMoves each file not done by moves. Returns how many it
// marked.
int markOtherAssignments(std::vector<GradedFile>& files,
                         const std::optional<Assignment>& set,
                         bool byMoves = false);
std::string gradeTable(const std::vector<GradedFile>& files);
std::string gradeCsv(const std::vector<GradedFile>& files);

// The link to hand out (after the page's address) and the answer key.
std::string answerKey(const Assignment& assignment);
// The key of the assignment done by moves: each turn's moves as the class
// makes them, as an answers file saves them ("pick 3, root, none, ...").
std::string moveKey(const Assignment& assignment);
