// SPDX-License-Identifier: MIT
// Variants: a session's pairs replayed under every pairing of a union rule
// and a find rule (RuleModel), as a panel of the lesson: each pairing's
// forest, the links its finds followed and its tallest tree, the cheapest
// and the tallest marked, and what that shows.
#pragma once

#include <string>

#include "RuleVariants.h"

// After the turns variants has played: <section
// class="variants" id="id"> holding, cheapest first, a <figure
// class="variant" data-union="size|rank|naive"
// data-find="compress|halve|split|none" data-links="l" data-height="h"
// data-parents="p0 p1 …"> a pairing, classed cheapest or tallest where it
// is; the page's script draws each forest from its data-parents. The row of
// size with compression is the class itself.
std::string variantsPanel(const std::string& id, const RuleVariants& variants);
