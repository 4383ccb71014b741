// SPDX-License-Identifier: MIT
#include "SessionCosts.h"

#include <algorithm>

// Turns each recorded turn into two link counts, one from its steps and one from a naive replay
// without compression, and adds both to the last column. The replay model is made on the first
// turn after a clear, so the node count passed with later turns is not used.
std::size_t SessionCost::turnsIn(std::size_t column) const {
  return std::min(turnsEach, turns - column * turnsEach);
}

void SessionCosts::addTurn(int nodes, int a, int b,
                           const std::vector<Step>& steps) {
  if (!quickUnion_) {
    quickUnion_.emplace(nodes, UnionRule::kNaive, FindRule::kNone);
    if (keep_.variants) variants_.emplace(nodes);
    cost_.nodes = nodes;
  }
  addColumn(linksOfTurn(steps), quickUnion_->turn(a, b));
  if (variants_) variants_->turn(a, b);
  if (keep_.pairs) pairs_.emplace_back(a, b);
}

void SessionCosts::addColumn(std::int64_t links, std::int64_t naiveLinks) {
  SessionCost& c = cost_;
  if (c.turns % c.turnsEach != 0) {  // the last column has room
    c.links.back() += links;
    c.naiveLinks.back() += naiveLinks;
    ++c.turns;
    return;
  }
  // Turn 241 finds 240 one-turn columns, folds them into 120 of two turns, and opens the 121st.
  if (c.links.size() == SessionCost::kMostColumns) {
    // Every column is full: each two neighbours become one.
    for (std::size_t i = 0; i < SessionCost::kMostColumns / 2; ++i) {
      // Folding in place works because entry i is written only after it has been read.
      c.links[i] = c.links[2 * i] + c.links[2 * i + 1];
      c.naiveLinks[i] = c.naiveLinks[2 * i] + c.naiveLinks[2 * i + 1];
    }
    c.links.resize(SessionCost::kMostColumns / 2);
    c.naiveLinks.resize(SessionCost::kMostColumns / 2);
    c.turnsEach *= 2;
  }
  c.links.push_back(links);
  c.naiveLinks.push_back(naiveLinks);
  ++c.turns;
}

void SessionCosts::clear() {
  cost_ = {};
  quickUnion_.reset();
  variants_.reset();
  pairs_.clear();
}
