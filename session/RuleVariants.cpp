// SPDX-License-Identifier: MIT
#include "RuleVariants.h"

// Replays each turn on one RuleModel per pair of union and find rule, adding up each model's links
// separately.
RuleVariants::RuleVariants(int nodes) : nodes_(nodes) {
  for (const auto& u : kUnionRules) {
    for (const auto& f : kFindRules)
      pairings_.push_back({&u, &f, RuleModel(nodes, u.rule, f.rule)});
  }
}

void RuleVariants::turn(int a, int b) {
  for (Pairing& pairing : pairings_) pairing.links += pairing.model.turn(a, b);
  ++turns_;
}
