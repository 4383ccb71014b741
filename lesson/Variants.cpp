// SPDX-License-Identifier: MIT
#include "Variants.h"

#include <algorithm>
#include <cstdint>

#include "RuleModel.h"
#include "TurnSteps.h"

namespace {

struct Outcome {
  UnionRule unionRule;
  FindRule findRule;
  std::int64_t links = 0;
  int height = 0;
  std::vector<int> parents;
};

const char* unionText(UnionRule rule) {
  switch (rule) {
    case UnionRule::kSize:
      return "union by size";
    case UnionRule::kRank:
      return "union by rank";
    case UnionRule::kNaive:
      return "naive union";
  }
  return "";
}

const char* findText(FindRule rule) {
  switch (rule) {
    case FindRule::kCompress:
      return "full compression";
    case FindRule::kHalve:
      return "path halving";
    case FindRule::kSplit:
      return "path splitting";
    case FindRule::kNone:
      return "no compression";
  }
  return "";
}

}  // namespace

std::string variantsPanel(const std::string& id, int nodes,
                          const std::vector<std::pair<int, int>>& pairs,
                          std::size_t turns) {
  turns = std::min(turns, pairs.size());
  std::vector<Outcome> outcomes;
  for (UnionRule u : {UnionRule::kSize, UnionRule::kRank, UnionRule::kNaive}) {
    for (FindRule f : {FindRule::kCompress, FindRule::kHalve, FindRule::kSplit,
                       FindRule::kNone}) {
      RuleModel model(nodes, u, f);
      Outcome outcome{.unionRule = u,
                      .findRule = f,
                      .links = 0,
                      .height = 0,
                      .parents = {}};
      for (std::size_t turn = 0; turn < turns; ++turn)
        outcome.links += model.turn(pairs[turn].first, pairs[turn].second);
      outcome.height = model.height();
      outcome.parents = model.parents();
      outcomes.push_back(std::move(outcome));
    }
  }
  // Cheapest first; the class's own pairing first among equals.
  std::stable_sort(
      outcomes.begin(), outcomes.end(),
      [](const Outcome& x, const Outcome& y) { return x.links < y.links; });
  const std::int64_t cheapest = outcomes.front().links;
  int tallest = 0;
  for (const Outcome& o : outcomes) tallest = std::max(tallest, o.height);

  std::string html = "<section class=\"variants\" id=\"" + id +
                     "\" aria-labelledby=\"" + id + "-title\" data-turns=\"" +
                     std::to_string(turns) + "\">\n<h3 id=\"" + id +
                     "-title\">The same " + std::to_string(turns) +
                     (turns == 1 ? " pair" : " pairs") +
                     " under other rules</h3>\n<p>Each drawing is the forest "
                     "that a union rule and a find rule leave after these "
                     "turns, cheapest first; the class itself is union by size "
                     "with full compression. Union by size or by rank keeps "
                     "every tree shallow, and compressing, halving or "
                     "splitting the paths flattens what the finds walk, while "
                     "naive union with no compression lets a tree grow into a "
                     "chain that every find pays for.</p>\n";
  // What these pairs show: the cheapest and the tallest by name.
  const Outcome& tallestOne = *std::max_element(
      outcomes.begin(), outcomes.end(),
      [](const Outcome& x, const Outcome& y) { return x.height < y.height; });
  html +=
      "<p class=\"variants-seen\">Here " +
      std::string(unionText(outcomes.front().unionRule)) + " with " +
      findText(outcomes.front().findRule) + " is the cheapest, at " +
      std::to_string(cheapest) + " links, and " +
      unionText(tallestOne.unionRule) + " with " +
      findText(tallestOne.findRule) + " grows the tallest tree, " +
      std::to_string(tallest) + (tallest == 1 ? " link" : " links") +
      " from its deepest node to the root.</p>\n<div class=\"variant-grid\">\n";
  for (const Outcome& o : outcomes) {
    std::string classes = "variant";
    if (o.links == cheapest) classes += " cheapest";
    if (o.height == tallest && tallest > 0) classes += " tallest";
    const bool isClass =
        o.unionRule == UnionRule::kSize && o.findRule == FindRule::kCompress;
    html += "<figure class=\"" + classes + "\" data-union=\"" +
            nameOf(o.unionRule) + "\" data-find=\"" + nameOf(o.findRule) +
            "\" data-links=\"" + std::to_string(o.links) + "\" data-height=\"" +
            std::to_string(o.height) + "\" data-parents=\"" +
            joinNodes(o.parents, " ") + "\"><figcaption><b>" +
            unionText(o.unionRule) + ", " + findText(o.findRule) + "</b>" +
            (isClass ? " (the class)" : "") + ": " + std::to_string(o.links) +
            " links, height " + std::to_string(o.height) +
            (o.links == cheapest ? " \u00b7 cheapest" : "") +
            (o.height == tallest && tallest > 0 ? " \u00b7 tallest" : "") +
            "</figcaption></figure>\n";
  }
  return html + "</div>\n</section>\n";
}
