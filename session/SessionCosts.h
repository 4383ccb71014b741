// SPDX-License-Identifier: MIT
// SessionCosts: what the current session's turns cost, as they are read:
// the links the class's finds followed, what quick-union would follow on
// the same pairs, and the pairs themselves, which the other rules replay.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "RuleModel.h"
#include "TurnSteps.h"

// What a session's finds cost, turn by turn.
struct SessionCost {
  int nodes = 0;
  std::vector<std::int64_t> links;       // each turn's, by the class
  std::vector<std::int64_t> naiveLinks;  // each turn's, by quick-union
};

class SessionCosts {
 public:
  // Records a turn of a session of nodes nodes: its pair and its steps.
  void addTurn(int nodes, int a, int b, const std::vector<Step>& steps);
  // Forgets the session, for the next one.
  void clear();

  const SessionCost& cost() const { return cost_; }
  bool empty() const { return cost_.links.empty(); }
  const std::vector<std::pair<int, int>>& pairs() const { return pairs_; }

 private:
  SessionCost cost_;
  std::optional<RuleModel> quickUnion_;
  std::vector<std::pair<int, int>> pairs_;
};
