// SPDX-License-Identifier: MIT
#include "TurnSteps.h"

#include <unionfind/UnionFind.h>

#include <algorithm>
#include <ostream>

namespace {

// Replays one turn on a UnionFind of its own and records it as steps, each with a copy of the
// forest after it. stepsOfTurn loads the given forest into that object and calls its finds and its
// union in order; the local find rebuilds each walk from the link counter and a copy of the
// earlier links. The other functions read only the recorded steps, to count links or put a step
// into words.
Forest forestOf(const UnionFind& uf) {
  Forest forest;
  forest.parent.assign(uf.parents.get(), uf.parents.get() + uf.N);
  forest.size.assign(uf.groupSize.get(), uf.groupSize.get() + uf.N);
  return forest;
}

// A find made by the class: the counter says how many links it walked, so
// the walk can be read off the links as they stood before it.
Step find(UnionFind& uf, int node) {
  Find find;
  find.node = node;
  // Copied before getGroup, which may re-point the very links the walk followed. With 3 → 2 → 0
  // the counter grows by 2, the path becomes 3, 2, 0, and only 3 counts as re-pointed, since 2
  // already pointed at 0.
  const std::vector<int> before(uf.parents.get(), uf.parents.get() + uf.N);
  const std::int64_t linksBefore = uf.getParentCount;
  uf.getGroup(node);
  const std::int64_t links = uf.getParentCount - linksBefore;
  find.path.push_back(node);
  for (std::int64_t i = 0; i < links; ++i)
    find.path.push_back(before[find.path.back()]);
  for (int walked : find.path) {
    if (uf.parents[walked] != before[walked]) find.repointed.push_back(walked);
  }
  return {std::move(find), forestOf(uf)};
}

}  // namespace

std::int64_t linksOfTurn(const std::vector<Step>& steps) {
  std::int64_t links = 0;
  for (const Step& step : steps) {
    // A path of three nodes has two links and a lone root none; the union step gives null here and
    // adds nothing.
    if (const Find* find = step.find())
      links += static_cast<std::int64_t>(find->path.size()) - 1;
  }
  return links;
}

std::vector<Step> stepsOfTurn(const Forest& forest, int a, int b) {
  // Its construction line is no part of a drawing.
  UnionFind uf(forest.nodes(), UnionFind::quiet);
  std::copy(forest.parent.begin(), forest.parent.end(), uf.parents.get());
  std::copy(forest.size.begin(), forest.size.end(), uf.groupSize.get());

  std::vector<Step> steps;
  steps.push_back(find(uf, a));
  steps.push_back(find(uf, b));
  Merge merge;
  merge.a = a;
  merge.b = b;
  merge.rootA = steps[0].find()->root();
  merge.rootB = steps[1].find()->root();
  // Both sizes are read before unify, so that they are those of the two groups still apart.
  merge.sizeA = uf.groupSize[merge.rootA];
  merge.sizeB = uf.groupSize[merge.rootB];
  // unify's own two finds walk the paths the finds above just compressed:
  // they re-point nothing, so the union step is the merge alone.
  merge.winner = uf.unify(a, b);
  // When both roots are the same node, winner and loser both end up as that node.
  merge.loser = merge.winner == merge.rootA ? merge.rootB : merge.rootA;
  steps.push_back({merge, forestOf(uf)});
  steps.push_back(find(uf, a));
  steps.push_back(find(uf, b));
  return steps;
}

std::string describe(const Step& step) {
  if (const Find* find = step.find()) {
    std::string text = "find " + std::to_string(find->node) + ": ";
    // The path holds at least the start node, so this cannot wrap below zero.
    const std::size_t links = find->path.size() - 1;
    if (links == 0) return text + std::to_string(find->node) + " is a root";
    text += joinNodes(find->path, " \u2192 ") + " (" + std::to_string(links) +
            (links == 1 ? " link)" : " links)");
    if (!find->repointed.empty())
      text += "; compression re-points " + joinNodes(find->repointed, ", ") +
              " at " + std::to_string(find->root());
    return text;
  }
  const Merge& merge = *step.merge();
  if (!merge.merged()) {
    return "union: " + std::to_string(merge.a) + " and " +
           std::to_string(merge.b) + " are already in one group (root " +
           std::to_string(merge.rootA) + ", size " +
           std::to_string(merge.sizeA) + "); nothing is merged";
  }
  // With sizeA 2, sizeB 3 and rootB the winner, the text gives 2 for the loser, 3 for the winner
  // and 5 for the group.
  const bool firstWins = merge.winner == merge.rootA;
  const int winnerSize = firstWins ? merge.sizeA : merge.sizeB;
  const int loserSize = firstWins ? merge.sizeB : merge.sizeA;
  return "union: root " + std::to_string(merge.loser) + " (size " +
         std::to_string(loserSize) + ") goes under root " +
         std::to_string(merge.winner) + " (size " + std::to_string(winnerSize) +
         "), " +
         (winnerSize == loserSize ? "a tie, won by the first node's root"
                                  : "the larger") +
         "; the group has " + std::to_string(winnerSize + loserSize) + " nodes";
}

std::string joinNodes(const std::vector<int>& list,
                      std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The separator goes before every node but the first, so an empty list gives empty text.
    if (i > 0) text += separator;
    text += std::to_string(list[i]);
  }
  return text;
}
