// SPDX-License-Identifier: MIT
// CostChart: what a session's finds cost, turn by turn, drawn as a chart
// beside a paragraph that says what it shows: the links the class's finds
// followed in each turn, their running average per find, log2 n, and what
// the same pairs cost without the techniques (quick-union, RuleModel).
#pragma once

#include <string>

#include "SessionCosts.h"

// A <figure class="cost-figure"> holding <svg class="cost"
// data-links="l1 l2 …" data-naive-links="…">, one number a column (a turn,
// or the data-turns-each="k" turns of each column of a long session), and
// the paragraph. Empty for a session without turns.
std::string costChart(const SessionCost& cost);
