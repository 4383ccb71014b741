// SPDX-License-Identifier: MIT
// Variants: a session's pairs replayed under every pairing of a union rule
// and a find rule (RuleModel), as a panel of the lesson: each pairing's
// forest, the links its finds followed and its tallest tree, the cheapest
// and the tallest marked, and what that shows.
#pragma once

#include <string>
#include <vector>

#include "RuleVariants.h"

// After the turns variants has played: <section
// class="variants" id="id"> holding, cheapest first, a <figure
// class="variant" data-union="size|rank|naive"
// data-find="compress|halve|split|none" data-links="l" data-height="h"
// data-parents="p0 p1 …"> a pairing, classed cheapest or tallest where it
// is; the page's script draws each forest from its data-parents. The row of
// size with compression is the class itself.
// Each figure also has data-index="i", its pairing's place in
// variants.pairings().
std::string variantsPanel(const std::string& id, const RuleVariants& variants);

// What each turn did under every pairing, for the stage to show the
// comparison at any stop: a turn's data-rules. It is pairing by pairing in
// pairings() order, ";" between them, each the links followed so far and
// the height after the turn, then "node parent" for each link the turn
// changed.
class VariantTurns {
 public:
  // After variants played a turn of the session whose turns came before it
  // here; a new session wants a new VariantTurns.
  std::string afterTurn(const RuleVariants& variants);

 private:
  std::vector<std::vector<int>> parents_;  // of each pairing, before the turn
};
