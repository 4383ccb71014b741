// SPDX-License-Identifier: MIT
#include "SessionCosts.h"

void SessionCosts::addTurn(int nodes, int a, int b,
                           const std::vector<Step>& steps) {
  if (!quickUnion_) {
    quickUnion_.emplace(nodes, UnionRule::kNaive, FindRule::kNone);
    cost_.nodes = nodes;
  }
  cost_.links.push_back(linksOfTurn(steps));
  cost_.naiveLinks.push_back(quickUnion_->turn(a, b));
  pairs_.emplace_back(a, b);
}

void SessionCosts::clear() {
  cost_ = {};
  quickUnion_.reset();
  pairs_.clear();
}
