// SPDX-License-Identifier: MIT
// SessionCosts: what the current session's turns cost, as they are read:
// the links the class's finds followed and what quick-union would follow on
// the same pairs, a column for each run of turns; and the same turns under
// the other rules. What it holds stays bounded whatever the number of
// turns, but for the pairs themselves, which it keeps only when asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "RuleModel.h"
#include "RuleVariants.h"
#include "TurnSteps.h"

// What a session's finds cost, in at most kMostColumns columns: a column a
// turn, then, as the turns pass kMostColumns, each two neighbours folded
// into one, so that a column holds turnsEach turns, a power of two (the
// last column fewer).
struct SessionCost {
  static constexpr std::size_t kMostColumns = 240;
  int nodes = 0;
  std::size_t turns = 0;
  std::size_t turnsEach = 1;
  std::vector<std::int64_t> links;       // each column's, by the class
  std::vector<std::int64_t> naiveLinks;  // each column's, by quick-union

  // The turns column holds.
  std::size_t turnsIn(std::size_t column) const;
};

class SessionCosts {
 public:
  // What to keep besides the costs: the turns under the other rules, played
  // as they come, and every pair, for replaying the first turns at will.
  struct Keep {
    bool variants = false;
    bool pairs = false;
  };
  SessionCosts() = default;  // the costs alone
  explicit SessionCosts(Keep keep) : keep_(keep) {}

  // Records a turn of a session of nodes nodes: its pair and its steps.
  void addTurn(int nodes, int a, int b, const std::vector<Step>& steps);
  // Forgets the session, for the next one.
  void clear();

  const SessionCost& cost() const { return cost_; }
  bool empty() const { return cost_.turns == 0; }
  // The turns under the other rules, when kept and there are turns.
  const std::optional<RuleVariants>& variants() const { return variants_; }
  // Every pair, in order, when kept.
  const std::vector<std::pair<int, int>>& pairs() const { return pairs_; }

 private:
  void addColumn(std::int64_t links, std::int64_t naiveLinks);

  Keep keep_{};
  SessionCost cost_;
  std::optional<RuleModel> quickUnion_;
  std::optional<RuleVariants> variants_;
  std::vector<std::pair<int, int>> pairs_;
};
