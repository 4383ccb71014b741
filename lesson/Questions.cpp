// SPDX-License-Identifier: MIT
#include "Questions.h"

#include <algorithm>
#include <vector>

#include "HtmlText.h"
#include "TurnSteps.h"

namespace {

std::string choice(const std::string& value, const std::string& label) {
  return "<button type=\"button\" data-value=\"" + value + "\">" +
         escape(label) + "</button>";
}

std::string form(const std::string& attributes, const std::string& answer,
                 const std::string& reason, const std::string& question,
                 const std::string& choices) {
  // The legend names the buttons' group, so that each is read with its
  // question.
  return "<form class=\"question\" " + attributes + " data-answer=\"" + answer +
         "\" data-reason=\"" + escape(reason) + "\">\n<fieldset><legend>" +
         escape(question) + "</legend>\n<p class=\"choices\">" + choices +
         "</p>\n</fieldset>\n<p class=\"feedback\" role=\"status\"></p>\n"
         "</form>\n";
}

}  // namespace

std::string turnQuestions(const PageSection& section) {
  const Forest& forest = section.forest;
  const std::vector<Step>& steps = section.steps;
  const int a = section.pair->first, b = section.pair->second;
  std::string roots;
  for (int node = 0; node < forest.nodes(); ++node) {
    if (forest.isRoot(node))
      roots += choice(std::to_string(node), std::to_string(node));
  }
  const Step& firstFind = steps[0];
  std::string text =
      form("data-kind=\"root\" data-node=\"" + std::to_string(a) + "\"",
           std::to_string(firstFind.find()->root()), describe(firstFind),
           "Which root does find " + std::to_string(a) + " reach?", roots);

  const Merge& merge = *steps[2].merge();
  text += form("data-kind=\"winner\"",
               merge.merged() ? std::to_string(merge.winner) : "same",
               describe(steps[2]),
               "Which node will be the root of the merged group?",
               roots + choice("same", "same group: nothing merges"));

  // Only a node below a root can be re-pointed: the choices are those of
  // the pair's groups.
  std::vector<int> repointed;
  std::string reasons;
  for (const Step& step : steps) {
    const Find* find = step.find();
    if (find == nullptr || find->repointed.empty()) continue;
    repointed.insert(repointed.end(), find->repointed.begin(),
                     find->repointed.end());
    reasons += (reasons.empty() ? "" : "; ") + describe(step);
  }
  if (!repointed.empty()) {
    // A set of nodes: the two finds may re-point one node each.
    std::sort(repointed.begin(), repointed.end());
    repointed.erase(std::unique(repointed.begin(), repointed.end()),
                    repointed.end());
    std::string below;
    const int rootA = forest.rootOf(a), rootB = forest.rootOf(b);
    for (int node = 0; node < forest.nodes(); ++node) {
      const int root = forest.rootOf(node);
      if (node != root && (root == rootA || root == rootB))
        below += choice(std::to_string(node), std::to_string(node));
    }
    text += form("data-kind=\"repointed\"", joinNodes(repointed, " "), reasons,
                 "Which nodes will compression re-point?",
                 below + "<button type=\"submit\">Check</button>");
  }
  return "<div class=\"questions\" data-section=\"" +
         PageWriter::sectionId(section) + "\">\n" + text + "</div>\n";
}
