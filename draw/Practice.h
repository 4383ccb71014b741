// SPDX-License-Identifier: MIT
// Practice: unionfind-draw's side of assignments: the link to hand out and
// the answer key, and the grades of the answers learners saved.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Assignment.h"

// The fragment that opens assignment in the web edition, and its answer
// key; with byMoves, done by moves, and the key of its moves.
std::string assignmentSheet(const Assignment& assignment, bool byMoves);

// Writes the sheet of assignment to outputPath as -o writes, or to standard
// output where it is empty; returns the exit status.
int printSheet(const Assignment& assignment, bool byMoves,
               const std::string& outputPath);

// What --grade is asked for.
struct GradingRequest {
  std::vector<const char*> paths;  // the answers files
  bool csv = false;                // CSV instead of a table
  std::optional<Assignment> set;   // the assignment every file must answer
  bool byMoves = false;            // and every file must be done by moves
  std::string outputPath;          // as -o gives it: "" for standard output
};

// Grades the answers files, with each that could not be read or graded
// reported on standard error, and writes the table or CSV. Returns 1 when a
// file could not be read or graded, claims a score that its answers do not
// earn, or answers another assignment than the one set, or when the grades
// could not be written; 0 otherwise.
int gradeFiles(const GradingRequest& request);
