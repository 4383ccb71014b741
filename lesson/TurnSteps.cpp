// SPDX-License-Identifier: MIT
#include "TurnSteps.h"

#include <unionfind/UnionFind.h>

#include <algorithm>
#include <ostream>

namespace {

// Replays one turn, a union and then a check, on a private UnionFind loaded with the links and
// sizes of the forest, so the caller's forest is left as it was. stepsOfTurn records the turn as
// five steps, each with the forest as it stood afterwards, and describe puts one step into words.
// linksOfTurn makes the plain unify and isConnected calls instead and returns how far the link
// counter moved.
Forest forestOf(const UnionFind& uf) {
  Forest forest;
  forest.parent.assign(uf.parents.get(), uf.parents.get() + uf.N);
  forest.size.assign(uf.groupSize.get(), uf.groupSize.get() + uf.N);
  return forest;
}

// A find made by the class: the counter says how many links it walked, so
// the walk can be read off the links as they stood before it.
Step find(UnionFind& uf, int node) {
  Step step;
  step.node = node;
  // Copied before the call, because getGroup re-points links that the loop below still has to
  // follow.
  const std::vector<int> before(uf.parents.get(), uf.parents.get() + uf.N);
  const std::int64_t linksBefore = uf.getParentCount;
  uf.getGroup(node);
  const std::int64_t links = uf.getParentCount - linksBefore;
  step.path.push_back(node);
  // One hop per counted link, so a root gives a path of itself alone. With 3 under 2 and 2 under
  // root 1, finding 3 counts two links and the path is 3, 2, 1.
  for (std::int64_t i = 0; i < links; ++i)
    step.path.push_back(before[step.path.back()]);
  for (int walked : step.path) {
    // In that walk 3 now points at 1 and is listed; 2 pointed there already and is not.
    if (uf.parents[walked] != before[walked]) step.repointed.push_back(walked);
  }
  step.after = forestOf(uf);
  return step;
}

// Where the class writes its construction line, which is no part of a
// drawing: nowhere.
std::ostream& quiet() {
  // A stream without a buffer drops what is written to it. It is static because the reference
  // returned must outlive the call.
  static std::ostream nowhere(nullptr);
  return nowhere;
}

// Gives uf the links and sizes of forest.
void copyForest(const Forest& forest, UnionFind& uf) {
  // No length is checked here: uf must have been built for as many nodes as the forest has, as
  // both callers do.
  std::copy(forest.parent.begin(), forest.parent.end(), uf.parents.get());
  std::copy(forest.size.begin(), forest.size.end(), uf.groupSize.get());
}

}  // namespace

std::int64_t linksOfTurn(const Forest& forest, int a, int b) {
  UnionFind uf(forest.nodes(), false, quiet());
  copyForest(forest, uf);
  const std::int64_t before = uf.getParentCount;
  uf.unify(a, b);
  // Called for the links its finds add to the counter; the answer itself is not needed.
  [[maybe_unused]] const bool connected = uf.isConnected(a, b);
  return uf.getParentCount - before;
}

std::vector<Step> stepsOfTurn(const Forest& forest, int a, int b) {
  UnionFind uf(forest.nodes(), false, quiet());
  copyForest(forest, uf);

  // The order is fixed: TextDrawings reads steps 0 and 1 as the union's finds, 2 as the union, and
  // 3 and 4 as the check's finds.
  std::vector<Step> steps;
  steps.push_back(find(uf, a));
  steps.push_back(find(uf, b));
  Step merge;
  merge.a = a;
  merge.b = b;
  merge.rootA = steps[0].path.back();
  merge.rootB = steps[1].path.back();
  // Read before unify, which changes the size kept at the winning root.
  merge.sizeA = uf.groupSize[merge.rootA];
  merge.sizeB = uf.groupSize[merge.rootB];
  // unify's own two finds walk the paths the finds above just compressed:
  // they re-point nothing, so the union step is the merge alone.
  merge.winner = uf.unify(a, b);
  merge.kind =
      merge.rootA == merge.rootB ? Step::Kind::kSame : Step::Kind::kUnion;
  // When both nodes share a root, winner and loser are that same root.
  merge.loser = merge.winner == merge.rootA ? merge.rootB : merge.rootA;
  merge.after = forestOf(uf);
  steps.push_back(std::move(merge));
  // These finds may compress again: a node that hung from the losing root is now two links from
  // the winner, and is re-pointed.
  steps.push_back(find(uf, a));
  steps.push_back(find(uf, b));
  return steps;
}

std::string describe(const Step& step) {
  switch (step.kind) {
    case Step::Kind::kFind: {
      std::string text = "find " + std::to_string(step.node) + ": ";
      // A path holds at least the node itself, so this does not wrap below zero.
      const std::size_t links = step.path.size() - 1;
      if (links == 0) return text + std::to_string(step.node) + " is a root";
      text += joinNodes(step.path, " \u2192 ") + " (" + std::to_string(links) +
              (links == 1 ? " link)" : " links)");
      if (!step.repointed.empty())
        text += "; compression re-points " + joinNodes(step.repointed, ", ") +
                " at " + std::to_string(step.path.back());
      return text;
    }
    case Step::Kind::kSame:
      return "union: " + std::to_string(step.a) + " and " +
             std::to_string(step.b) + " are already in one group (root " +
             std::to_string(step.rootA) + ", size " +
             std::to_string(step.sizeA) + "); nothing is merged";
    case Step::Kind::kUnion: {
      // The sizes are stored by node, a's and b's, so they are matched to winner and loser here.
      const int winnerSize =
          step.winner == step.rootA ? step.sizeA : step.sizeB;
      const int loserSize = step.winner == step.rootA ? step.sizeB : step.sizeA;
      return "union: root " + std::to_string(step.loser) + " (size " +
             std::to_string(loserSize) + ") goes under root " +
             std::to_string(step.winner) + " (size " +
             std::to_string(winnerSize) + "), " +
             (winnerSize == loserSize ? "a tie, won by the first node's root"
                                      : "the larger") +
             "; the group has " + std::to_string(winnerSize + loserSize) +
             " nodes";
    }
  }
  return "";
}

std::string joinNodes(const std::vector<int>& list,
                      std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += separator;
    text += std::to_string(list[i]);
  }
  return text;
}
