// SPDX-License-Identifier: MIT
// Practice: unionfind-draw's side of assignments. It prints the link to
// hand out and the answer key, and grades the answers learners saved.
#pragma once

#include <vector>

#include "Assignment.h"

// Prints the fragment that opens assignment in the web edition, and its
// answer key; returns the exit status.
int printAssignment(const Assignment& assignment);

// Grades the answers files at paths and prints the table, or CSV. Returns
// 1 when a file could not be read or graded, or claims a score that its
// answers do not earn; 0 otherwise.
int gradeFiles(const std::vector<const char*>& paths, bool csv);
