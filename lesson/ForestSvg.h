// SPDX-License-Identifier: MIT
// ForestSvg: one drawing of the lesson: an SVG of some trees of a forest,
// with what the step or turn marks on it, and the parent array of the
// nodes it draws.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Forest.h"

// What a drawing highlights.
struct Marks {
  std::vector<int> pair;  // the two nodes of the turn
  std::vector<int> path;  // the nodes a find walked, from its node to the root
  // Per node, how its link is drawn: merged or compressed; empty for none.
  std::vector<Change> changes;
  // The links compression re-pointed, as node and former parent: drawn as
  // ghosts beside the new links.
  std::vector<std::pair<int, int>> was;
};

// An SVG of the trees of forest whose roots are given, opened with the
// attributes given. Each node is <g data-node="i"
// data-parent="p">, each link <line data-from="i">, to its node's parent,
// with class walked, or with class merged or compressed and data-to="p"; a
// re-pointed link's former target is <line class="was" data-to="p">. An empty
// label hides the drawing from screen readers, for a step whose caption says
// what it shows. With only set, just the nodes it marks are drawn, each under
// its own parent. After the SVG comes the parent array of the nodes it draws:
// <table class="parents"> with a <td data-node="i" data-parent="p"> a node, in
// node order, in rows; class changed where the marks change a link, walked
// where a find walked.
std::string drawForest(const std::string& attributes, const Forest& forest,
                       const std::vector<int>& roots, const Marks& marks,
                       const std::string& label,
                       const std::vector<char>* only = nullptr);
