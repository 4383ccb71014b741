// SPDX-License-Identifier: MIT
#include "Variants.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "HtmlText.h"
#include "TurnSteps.h"

namespace {

// One pairing's results, copied out so they can be sorted and compared. The index records the
// pairing's place before sorting, so a card can still be matched to its entry in pairings(). The
// rules are pointers, not copies, so what they point to must outlive the outcome.
struct Outcome {
  const NamedRule<UnionRule>* unionRule;
  const NamedRule<FindRule>* findRule;
  std::size_t index = 0;
  std::int64_t links = 0;
  int height = 0;
  std::vector<int> parents;
};

// Of outcomes, how many have the value of best, by value.
template <class Value>
std::size_t tied(const std::vector<Outcome>& outcomes, Value Outcome::*value,
                 Value best) {
  // The member pointer lets one function count ties in links or in height. The best outcome counts
  // itself, so a result of 1 means it stands alone and only a result above 1 is a tie.
  return static_cast<std::size_t>(
      std::count_if(outcomes.begin(), outcomes.end(),
                    [&](const Outcome& o) { return o.*value == best; }));
}

// Also words heights, since a height is a number of links too: 1 gives "1 link", while 0 and 2
// give "0 links" and "2 links".
std::string links(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " link" : " links");
}

std::string pairingWords(const Outcome& o) {
  return std::string(o.unionRule->words) + " with " + o.findRule->words;
}

// What these pairs show: the cheapest and the tallest by name, or how many
// tie for either.
std::string seenParagraph(const std::vector<Outcome>& outcomes,
                          const Outcome& tallestOne) {
  // Relies on outcomes being non-empty and already sorted by links, so that the front one holds
  // the minimum.
  const std::int64_t cheapest = outcomes.front().links;
  const int tallest = tallestOne.height;
  const std::size_t cheapestTie = tied(outcomes, &Outcome::links, cheapest);
  const std::size_t tallestTie = tied(outcomes, &Outcome::height, tallest);
  const auto among = [&](std::size_t count) {
    // With 12 outcomes, a count of 3 reads "3 pairings tie for " and a count of 12 reads "all 12
    // pairings tie for ".
    return (count == outcomes.size() ? "all " : "") + std::to_string(count) +
           " pairings tie for ";
  };
  std::string text = "<p class=\"variants-seen\">Here ";
  text += cheapestTie > 1 ? among(cheapestTie) + "the cheapest"
                          : pairingWords(outcomes.front()) + " is the cheapest";
  text += ", at " + links(cheapest) + ", and ";
  // A tallest height of 0 means that every pairing's height is 0, so the sentence ends here rather
  // than announce a tie for the tallest tree.
  if (tallest == 0) return text + "no tree has grown yet.</p>\n";
  text += tallestTie > 1 ? among(tallestTie) + "the tallest tree"
                         : pairingWords(tallestOne) + " grows the tallest tree";
  return text + ", " + links(tallest) +
         " from its deepest node to the root.</p>\n";
}

// A pairing's card; marked cheapest or tallest where it is, and "tied" where
// others are too.
std::string variantFigure(const Outcome& o,
                          const std::vector<Outcome>& outcomes, int tallest) {
  const std::int64_t cheapest = outcomes.front().links;
  const bool isCheapest = o.links == cheapest;
  // Without the test for 0, every card would be marked tallest while no tree has a link.
  const bool isTallest = o.height == tallest && tallest > 0;
  const bool isClass = o.unionRule->rule == UnionRule::kSize &&
                       o.findRule->rule == FindRule::kCompress;
  const auto mark = [&](bool tie, const char* what) {
    return std::string(" \u00b7 ") + (tie ? "tied for " : "") + what;
  };
  // Only the rules' code goes through escape; their names and words are inserted as they are, so
  // they must hold no characters special to HTML.
  return std::string("<figure class=\"variant") +
         (isCheapest ? " cheapest" : "") + (isTallest ? " tallest" : "") +
         "\" data-union=\"" + o.unionRule->name + "\" data-find=\"" +
         o.findRule->name + "\" data-links=\"" + std::to_string(o.links) +
         "\" data-height=\"" + std::to_string(o.height) + "\" data-parents=\"" +
         joinNodes(o.parents, " ") + "\" data-index=\"" +
         std::to_string(o.index) + "\"><figcaption><b>" + o.unionRule->words +
         ", " + o.findRule->words + "</b>" + (isClass ? " (the class)" : "") +
         ": " + links(o.links) + ", height " + std::to_string(o.height) +
         (isCheapest
              ? mark(tied(outcomes, &Outcome::links, cheapest) > 1, "cheapest")
              : "") +
         (isTallest
              ? mark(tied(outcomes, &Outcome::height, tallest) > 1, "tallest")
              : "") +
         "</figcaption><pre class=\"rule-code\"><code>" +
         escape(o.unionRule->code) + "\n" + escape(o.findRule->code) +
         "</code></pre></figure>\n";
}

}  // namespace

std::string variantsPanel(const std::string& id, const RuleVariants& variants) {
  const std::size_t turns = variants.turns();
  std::vector<Outcome> outcomes;
  // The index is read before the push, so it counts 0, 1, 2 in pairings() order.
  for (const RuleVariants::Pairing& p : variants.pairings())
    outcomes.push_back({.unionRule = p.unionRule,
                        .findRule = p.findRule,
                        .index = outcomes.size(),
                        .links = p.links,
                        .height = p.model.height(),
                        .parents = p.model.parents()});
  // Cheapest first; the class's own pairing first among equals.
  std::stable_sort(
      outcomes.begin(), outcomes.end(),
      [](const Outcome& x, const Outcome& y) { return x.links < y.links; });
  // Takes the first of equal heights, which after the sort is the cheapest of the tallest. It
  // refers into outcomes, which must be neither empty nor changed from here on.
  const Outcome& tallestOne = *std::max_element(
      outcomes.begin(), outcomes.end(),
      [](const Outcome& x, const Outcome& y) { return x.height < y.height; });

  // The heading's id is built from the section's, and aria-labelledby must spell it the same way
  // for the panel to get its title.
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
  html +=
      seenParagraph(outcomes, tallestOne) + "<div class=\"variant-grid\">\n";
  for (const Outcome& o : outcomes)
    html += variantFigure(o, outcomes, tallestOne.height);
  return html + "</div>\n</section>\n";
}

// Compares each pairing's parents with the copy kept from the last call and writes only the
// differences. It must run once after every turn: a skipped turn's changes would be reported with
// the next.
std::string VariantTurns::afterTurn(const RuleVariants& variants) {
  const std::vector<RuleVariants::Pairing>& pairings = variants.pairings();
  // On the first call the copy starts with every node as its own parent, so the links made by the
  // first turn show up as changes.
  if (parents_.empty()) {
    std::vector<int> alone(static_cast<std::size_t>(variants.nodes()));
    std::iota(alone.begin(), alone.end(), 0);
    parents_.assign(pairings.size(), alone);
  }
  std::string text;
  for (std::size_t i = 0; i < pairings.size(); ++i) {
    const std::vector<int>& now = pairings[i].model.parents();
    if (i > 0) text += ';';
    // These two numbers are written even when no link changed, so each pairing keeps its place
    // between the semicolons.
    text += std::to_string(pairings[i].links) + ' ' +
            std::to_string(pairings[i].model.height());
    for (std::size_t node = 0; node < now.size(); ++node) {
      if (now[node] == parents_[i][node]) continue;
      // For example, 5 links, height 2 and node 3 now under 0 give "5 2 3 0".
      text += ' ' + std::to_string(node) + ' ' + std::to_string(now[node]);
      // Brings the copy up to date, so the next turn is compared with this one.
      parents_[i][node] = now[node];
    }
  }
  return text;
}
