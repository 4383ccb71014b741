// SPDX-License-Identifier: MIT
// Assignment: practice a teacher hands out as a link. Its seed fixes the
// session, so that every learner who opens it, and unionfind-draw, which
// grades it, works the same turns and questions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Quiz.h"

inline constexpr int kMinAssignedNodes = 2;
inline constexpr int kMaxAssignedNodes = 16;
inline constexpr int kMinAssignedTurns = 1;
inline constexpr int kMaxAssignedTurns = 40;

struct Assignment {
  std::uint32_t seed = 0;
  int nodes = 0;
  int turns = 0;
};

// The assignment of the three numbers as typed; nullopt, with a sentence
// saying what is wrong in problem, where one is not a whole number in its
// range (the seed from 0 to 4294967295).
std::optional<Assignment> readAssignment(std::string_view seed,
                                         std::string_view nodes,
                                         std::string_view turns,
                                         std::string& problem);

// The assignment's pairs: turns random pairs, fewer where the nodes are
// one group before the last.
std::vector<std::pair<int, int>> assignedPairs(const Assignment& assignment);

// What the dialogue reads for it: the node count, then a pair a line.
std::string assignedInput(const Assignment& assignment);

// The address's part that opens it: "assign=7&nodes=8&turns=10".
std::string assignmentFragment(const Assignment& assignment);

// One turn of the assignment: its pair and its questions.
struct AssignedTurn {
  int a = 0, b = 0;
  std::vector<Question> questions;
};
std::vector<AssignedTurn> assignedTurns(const Assignment& assignment);
