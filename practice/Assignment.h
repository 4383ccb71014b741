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

#include "Forest.h"
#include "Quiz.h"

inline constexpr int kMinAssignedNodes = 2;
inline constexpr int kMaxAssignedNodes = 16;
inline constexpr int kMinAssignedTurns = 1;
inline constexpr int kMaxAssignedTurns = 40;
// The version of the seed's meaning that new assignments get. Version 1
// drew random pairs; version 2 covers the lesson (see assignedPairs);
// version 3 covers it in the union's finds, which a learner doing it by
// moves makes, and with a walk of three links.
inline constexpr int kAssignmentVersion = 3;

struct Assignment {
  std::uint32_t seed = 0;
  int nodes = 0;
  int turns = 0;
  // How its session is made from the seed. Links and answers files that
  // name no version are of version 1, as all were before there were two.
  int version = 1;
};

// A new assignment (of kAssignmentVersion) of the three numbers as typed;
// nullopt, with a sentence saying what is wrong in problem, where one is not
// a whole number in its range (the seed from 0 to 4294967295).
std::optional<Assignment> readAssignment(std::string_view seed,
                                         std::string_view nodes,
                                         std::string_view turns,
                                         std::string& problem);

// The assignment a link names: its three numbers, and the version its v=
// gives, empty for version 1.
std::optional<Assignment> readAssignment(std::string_view seed,
                                         std::string_view nodes,
                                         std::string_view turns,
                                         std::string_view version,
                                         std::string& problem);

// The first word of an answers file's assignment line.
inline constexpr std::string_view kAssignmentWord = "assignment";
// The assignment line of an answers file, as assignmentLine writes it:
// "assignment SEED NODES TURNS" for version 1, with " vV" after it for a
// later version V. Else nullopt, with what is wrong in problem.
std::optional<Assignment> readAssignmentLine(std::string_view line,
                                             std::string& problem);
std::string assignmentLine(const Assignment& assignment);

// The assignment's pairs. Version 1: turns random pairs, fewer where the
// nodes are one group before the last. Version 2: pairs of two different
// nodes that, within the turns, show a tie, a union that the first node's
// group wins by size and one that it loses, a find that compresses a path,
// and a pair already in one group, as far as the nodes and turns allow
// (assignmentCoverage says what does not fit); it ends at its turns, or
// sooner once its nodes are one group and it has shown all that fits.
// Version 3: all that version 2 shows, and where the nodes and turns allow,
// a union whose find compresses a path (from 6 nodes and 5 turns) and a
// union whose find walks three links or more (from 10 nodes and 10 turns:
// a tree of height 3 takes 8 nodes, and both unions' outcomes two more).
std::vector<std::pair<int, int>> assignedPairs(const Assignment& assignment);

// For a version 2 or 3 assignment too small for the whole lesson, a sentence
// naming what it leaves out; "" otherwise.
std::string assignmentCoverage(const Assignment& assignment);

// What the page and the docs say of an answers file.
inline constexpr std::string_view kAnswersCanBeEdited =
    "The answers file is text that anyone could edit: grading catches a "
    "score that was claimed but not earned, not answers changed by hand.";

// What the dialogue reads for it: the node count, then a pair a line.
std::string assignedInput(const Assignment& assignment);

// The address's part that opens it: "assign=7&nodes=8&turns=10", with
// "&v=V" after it for a later version V, and "&do=1" after that where it is
// done by moves.
std::string assignmentFragment(const Assignment& assignment,
                               bool byMoves = false);

// One turn of the assignment: its pair and its questions.
struct AssignedTurn {
  int a = 0, b = 0;
  std::vector<Question> questions;
  Forest before;  // the forest the turn starts on
};
std::vector<AssignedTurn> assignedTurns(const Assignment& assignment);
