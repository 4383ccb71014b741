// SPDX-License-Identifier: MIT
// RuleVariants: a session's turns played, as they come, under every pairing
// of a union rule and a find rule (RuleModel): each pairing's forest and the
// links its finds have followed so far. What it holds is bounded by the
// node count, whatever the number of turns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "RuleModel.h"

class RuleVariants {
 public:
  struct Pairing {
    const NamedRule<UnionRule>* unionRule;
    const NamedRule<FindRule>* findRule;
    RuleModel model;
    std::int64_t links = 0;
  };

  // Every pairing, kUnionRules by kFindRules, on nodes one-node groups.
  explicit RuleVariants(int nodes);

  // Plays one turn of the dialogue on the pair under every pairing.
  void turn(int a, int b);

  const std::vector<Pairing>& pairings() const { return pairings_; }
  int nodes() const { return nodes_; }
  std::size_t turns() const { return turns_; }

 private:
  int nodes_;
  std::size_t turns_ = 0;
  std::vector<Pairing> pairings_;
};
