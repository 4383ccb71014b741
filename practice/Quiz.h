// SPDX-License-Identifier: MIT
// Quiz: the questions a learner answers about a turn before seeing its
// steps, and their answers, worked out from the turn's own steps. Which
// kinds are asked depends only on the turn's number and the session's size,
// never on what the turn does, so that no question's presence is a hint.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Forest.h"
#include "TurnSteps.h"

enum class QuestionKind {
  kRoot,       // the root that the turn's first find reaches: "3"
  kRepointed,  // the nodes compression re-points in the turn: "1 4", "none"
  kUnion,      // the union's outcome: "4 under 0 larger", "4 under 0 tie",
               // "same"
  kLinks,      // the links the union's two finds walk: "3"
  kParents,    // the parent array after the turn: "0 0 1 0"
};

// The largest session whose parent array is asked for, a cell a node.
inline constexpr int kMaxParentsAsked = 16;

struct Question {
  QuestionKind kind;
  int node = 0;        // the find's node, for kRoot
  std::string answer;  // in the canonical form canonicalAnswer gives
  std::string reason;  // the accounts of the steps that decide it
};

// "root", "repointed", "union", "links", "parents"; and back.
std::string_view kindName(QuestionKind kind);
std::optional<QuestionKind> kindNamed(std::string_view name);

// The kinds asked on turn (from 1) of a session of nodes nodes: the root,
// the re-pointed nodes and the union every turn, then the links on odd
// turns and the parent array on even ones (the links again where the
// array is too large to ask for).
std::vector<QuestionKind> kindsOfTurn(long long turn, int nodes);

// The questions of turn, whose steps stepsOfTurn gave for the forest of
// nodes nodes as it stood before the turn.
std::vector<Question> questionsOfTurn(long long turn, int nodes,
                                      const std::vector<Step>& steps);

// The question as the learner reads it: "Which root does find 3 reach?".
std::string promptOf(const Question& question, int nodes);

// given as an answer to a question of kind in a session of nodes nodes, in
// canonical form: numbers in range, a set ascending without repeats, single
// spaces. Empty where given is no answer of that kind at all.
std::string canonicalAnswer(QuestionKind kind, std::string_view given,
                            int nodes);

// An answer in words, for feedback: "4 goes under 0 (its group is
// smaller)", "none", "already one group".
std::string answerInWords(QuestionKind kind, const std::string& answer);
