// SPDX-License-Identifier: MIT
#include "Quiz.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace {

// Builds a turn's questions from its recorded steps and brings typed answers to one canonical text
// form. questionsOfTurn asks kindsOfTurn what to ask, then takes each answer and its reason from
// the steps. canonicalAnswer parses, checks and rewrites a learner's text in the same spelling, so
// the two can be compared as plain strings; a change to either side's format needs the same change
// in the other. answerInWords takes that form apart again for display. The table below ties each
// kind to its name in both directions.
constexpr std::array<std::pair<QuestionKind, std::string_view>, 5> kNames{{
    {QuestionKind::kRoot, "root"},
    {QuestionKind::kRepointed, "repointed"},
    {QuestionKind::kUnion, "union"},
    {QuestionKind::kLinks, "links"},
    {QuestionKind::kParents, "parents"},
}};

// The whole numbers of text, separated by white space or commas; none if
// any word is not one.
std::optional<std::vector<long long>> numbersOf(std::string_view text) {
  // Runs of separators count as one, so "1, 4" gives 1 and 4. Blank text gives an empty list
  // rather than nullopt, and callers test for the two separately.
  std::vector<long long> numbers;
  std::size_t at = 0;
  const auto separator = [](char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r';
  };
  while (at < text.size()) {
    if (separator(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !separator(text[end])) ++end;
    long long value = 0;
    const auto [stop, error] =
        std::from_chars(text.data() + at, text.data() + end, value);
    // The whole word has to be used up: "3x" stops early and fails, as does a number too large for
    // long long.
    if (error != std::errc() || stop != text.data() + end) return std::nullopt;
    numbers.push_back(value);
    at = end;
  }
  return numbers;
}

std::string joined(const std::vector<long long>& numbers) {
  std::string text;
  for (long long n : numbers) {
    if (!text.empty()) text += ' ';
    text += std::to_string(n);
  }
  return text;
}

// True for an empty list too, so callers that need a number check the size themselves.
bool allNodes(const std::vector<long long>& numbers, int nodes) {
  return std::all_of(numbers.begin(), numbers.end(),
                     [nodes](long long n) { return n >= 0 && n < nodes; });
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string_view kindName(QuestionKind kind) {
  for (const auto& [k, name] : kNames)
    if (k == kind) return name;
  return "";
}

std::optional<QuestionKind> kindNamed(std::string_view name) {
  for (const auto& [kind, n] : kNames)
    if (n == name) return kind;
  return std::nullopt;
}

std::vector<QuestionKind> kindsOfTurn(long long turn, int nodes) {
  std::vector<QuestionKind> kinds{QuestionKind::kRoot, QuestionKind::kRepointed,
                                  QuestionKind::kUnion};
  // Turn 2 with 16 nodes asks for the parent array; with 17 nodes it asks for the links, as turn 1
  // does at either size.
  kinds.push_back(turn % 2 == 0 && nodes <= kMaxParentsAsked
                      ? QuestionKind::kParents
                      : QuestionKind::kLinks);
  return kinds;
}

std::vector<Question> questionsOfTurn(long long turn, int nodes,
                                      const std::vector<Step>& steps) {
  // The steps are read by position: 0 and 1 must be the union's two finds and 2 its merge, since
  // the pointers are followed without a check. Later steps may be of either sort.
  const Find& firstFind = *steps[0].find();
  const Merge& merge = *steps[2].merge();
  std::vector<Question> questions;
  for (QuestionKind kind : kindsOfTurn(turn, nodes)) {
    Question q{kind, 0, "", ""};
    switch (kind) {
      case QuestionKind::kRoot:
        q.node = firstFind.node;
        q.answer = std::to_string(firstFind.root());
        q.reason = describe(steps[0]);
        break;
      case QuestionKind::kRepointed: {
        // A set: the turn's finds may re-point one node twice.
        std::vector<long long> repointed;
        for (const Step& step : steps) {
          const Find* find = step.find();
          // Steps that re-point nothing are left out of the reason as well, so it holds just the
          // accounts that explain the answer.
          if (find == nullptr || find->repointed.empty()) continue;
          repointed.insert(repointed.end(), find->repointed.begin(),
                           find->repointed.end());
          if (!q.reason.empty()) q.reason += "; ";
          q.reason += describe(step);
        }
        // Sorted first because unique drops only neighbouring repeats: 4 1 4 becomes 1 4 4, then
        // "1 4", the same form canonicalAnswer gives a learner's list.
        std::sort(repointed.begin(), repointed.end());
        repointed.erase(std::unique(repointed.begin(), repointed.end()),
                        repointed.end());
        q.answer = repointed.empty() ? "none" : joined(repointed);
        if (q.reason.empty())
          q.reason =
              "no find of the turn walks far enough to compress: each reaches "
              "its root in one link or none";
        break;
      }
      case QuestionKind::kUnion:
        // With 4 losing to 0, equal sizes give "4 under 0 tie" and unequal ones "4 under 0
        // larger". canonicalAnswer and answerInWords both rely on this wording and its single
        // spaces.
        q.answer = !merge.merged()
                       ? "same"
                       : std::to_string(merge.loser) + " under " +
                             std::to_string(merge.winner) +
                             (merge.sizeA == merge.sizeB ? " tie" : " larger");
        q.reason = describe(steps[2]);
        break;
      case QuestionKind::kLinks: {
        // A path lists the nodes visited, the starting one included, so it has one link fewer than
        // nodes: three nodes are two links, and a root finding itself walks none.
        const auto walked = [&](int i) {
          return static_cast<long long>(steps[i].find()->path.size()) - 1;
        };
        q.answer = std::to_string(walked(0) + walked(1));
        q.reason = describe(steps[0]) + "; " + describe(steps[1]);
        break;
      }
      case QuestionKind::kParents: {
        // Taken from the last step, so it includes the compression of any find that follows the
        // union.
        const std::vector<int>& after = steps.back().after.parent;
        q.answer = joined(std::vector<long long>(after.begin(), after.end()));
        q.reason = "the array after the turn's last find";
        break;
      }
    }
    questions.push_back(std::move(q));
  }
  return questions;
}

std::string promptOf(const Question& question, int nodes) {
  switch (question.kind) {
    case QuestionKind::kRoot:
      return "Which root does find " + std::to_string(question.node) +
             " reach?";
    case QuestionKind::kRepointed:
      return "Which nodes will compression re-point in this turn?";
    case QuestionKind::kUnion:
      return "What will the union do?";
    case QuestionKind::kLinks:
      return "How many links will the union's two finds walk?";
    case QuestionKind::kParents:
      return "What will the parent array of the " + std::to_string(nodes) +
             " nodes be after the turn?";
  }
  return "";
}

std::string canonicalAnswer(QuestionKind kind, std::string_view given,
                            int nodes) {
  const std::string text = trimmed(given);
  // Blank text counts as "none" for this kind, before the general rule below that turns an empty
  // list into no answer.
  if (kind == QuestionKind::kRepointed && (text == "none" || text.empty()))
    return "none";
  if (kind == QuestionKind::kUnion) {
    if (text == "same") return "same";
    // "L under W larger" or "L under W tie".
    const auto under = text.find(" under ");
    // In "4 under 0 larger" under is 1 and reason is 9, so the winner is the one character from 8.
    // In "4 under 0" the last space is the one that ends " under ", at 7, so the test below
    // rejects it and the length reason - under - 7 can't wrap round.
    const auto reason = text.rfind(' ');
    if (under == std::string::npos || reason <= under + 6) return "";
    const std::string why = text.substr(reason + 1);
    const auto loser = numbersOf(std::string_view(text).substr(0, under));
    const auto winner =
        numbersOf(std::string_view(text).substr(under + 7, reason - under - 7));
    if (!loser || !winner || loser->size() != 1 || winner->size() != 1 ||
        !allNodes(*loser, nodes) || !allNodes(*winner, nodes) ||
        (*loser)[0] == (*winner)[0] || (why != "larger" && why != "tie"))
      return "";
    // Rebuilt from the parsed numbers, so "04 under  0 tie" comes out as "4 under 0 tie".
    return std::to_string((*loser)[0]) + " under " +
           std::to_string((*winner)[0]) + " " + why;
  }
  auto numbers = numbersOf(text);
  if (!numbers || numbers->empty()) return "";
  switch (kind) {
    case QuestionKind::kRoot:
      return numbers->size() == 1 && allNodes(*numbers, nodes)
                 ? joined(*numbers)
                 : "";
    case QuestionKind::kRepointed:
      if (!allNodes(*numbers, nodes)) return "";
      // The order and repeats a learner types don't matter, as the answer is a set.
      std::sort(numbers->begin(), numbers->end());
      numbers->erase(std::unique(numbers->begin(), numbers->end()),
                     numbers->end());
      return joined(*numbers);
    case QuestionKind::kLinks:
      // Two finds can't walk more than 2 * nodes links, so a larger number is no answer. 2LL keeps
      // the product from overflowing an int.
      return numbers->size() == 1 && (*numbers)[0] >= 0 &&
                     (*numbers)[0] <= 2LL * nodes
                 ? joined(*numbers)
                 : "";
    // Left in the order given, since the position of each number is the node whose parent it is.
    // It takes exactly one number a node.
    case QuestionKind::kParents:
      return static_cast<int>(numbers->size()) == nodes &&
                     allNodes(*numbers, nodes)
                 ? joined(*numbers)
                 : "";
    // Each union answer has returned above; the case is here so that the switch names every kind.
    case QuestionKind::kUnion:
      break;
  }
  return "";
}

std::string answerInWords(QuestionKind kind, const std::string& answer) {
  if (answer.empty()) return "no answer";
  if (kind != QuestionKind::kUnion) return answer;
  if (answer == "same") return "already one group, nothing merges";
  // Needs the canonical form, where both searches succeed: "4 under 0 tie" splits into 4, 0 and
  // its ending.
  const auto under = answer.find(" under ");
  const auto reason = answer.rfind(' ');
  return answer.substr(0, under) + " goes under " +
         answer.substr(under + 7, reason - under - 7) +
         (answer.ends_with("tie") ? " (a tie, won by the first node's root)"
                                  : " (its group is the smaller)");
}
