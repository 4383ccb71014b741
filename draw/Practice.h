// SPDX-License-Identifier: MIT
// Practice: unionfind-draw's side of assignments: the link to hand out and
// the answer key, and the grades of the answers learners saved.
#pragma once

#include <string>
#include <vector>

#include "Assignment.h"

// The fragment that opens assignment in the web edition, and its answer
// key.
std::string assignmentSheet(const Assignment& assignment);

// The grades of the answers files at paths, as a table or CSV, with each
// file that could not be read or graded reported on standard error.
struct Grading {
  std::string text;
  // 1 when a file could not be read or graded, or claims a score that its
  // answers do not earn; 0 otherwise.
  int status = 0;
};
Grading gradeFiles(const std::vector<const char*>& paths, bool csv);
