// SPDX-License-Identifier: MIT
#include "Assignment.h"

#include <charconv>
#include <numeric>
#include <random>

#include "Messages.h"

namespace {

std::optional<long long> wholeNumber(std::string_view text) {
  long long value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// Reads one of the three; an empty problem where it is in range.
long long readOne(std::string_view name, std::string_view text, long long min,
                  long long max, std::string& problem) {
  const std::optional<long long> value = wholeNumber(text);
  if (value && *value >= min && *value <= max) return *value;
  if (problem.empty())
    problem = "The assignment's " + std::string(name) +
              " must be a whole number from " + std::to_string(min) + " to " +
              std::to_string(max) + ", not " + quote(text.substr(0, 40)) + ".";
  return min;
}

}  // namespace

std::optional<Assignment> readAssignment(std::string_view seed,
                                         std::string_view nodes,
                                         std::string_view turns,
                                         std::string& problem) {
  problem.clear();
  Assignment assignment;
  assignment.seed =
      static_cast<std::uint32_t>(readOne("seed", seed, 0, 4294967295, problem));
  assignment.nodes = static_cast<int>(readOne(
      "node count", nodes, kMinAssignedNodes, kMaxAssignedNodes, problem));
  assignment.turns = static_cast<int>(readOne(
      "turn count", turns, kMinAssignedTurns, kMaxAssignedTurns, problem));
  if (!problem.empty()) return std::nullopt;
  return assignment;
}

std::vector<std::pair<int, int>> assignedPairs(const Assignment& assignment) {
  // The engine's output taken modulo n, which is the same on every
  // platform, unlike a distribution's.
  std::mt19937 random(assignment.seed);
  const auto n = static_cast<unsigned>(assignment.nodes);
  std::vector<int> group(n);
  std::iota(group.begin(), group.end(), 0);
  std::vector<std::pair<int, int>> pairs;
  for (int groups = assignment.nodes;
       groups > 1 && static_cast<int>(pairs.size()) < assignment.turns;) {
    const int a = static_cast<int>(random() % n);
    const int b = static_cast<int>(random() % n);
    pairs.emplace_back(a, b);
    const int from = group[b], to = group[a];
    if (from == to) continue;
    for (int& g : group) g = g == from ? to : g;
    --groups;
  }
  return pairs;
}

std::string assignedInput(const Assignment& assignment) {
  std::string input = std::to_string(assignment.nodes) + "\n";
  for (const auto& [a, b] : assignedPairs(assignment))
    input += std::to_string(a) + " " + std::to_string(b) + "\n";
  return input;
}

std::string assignmentFragment(const Assignment& assignment) {
  return "assign=" + std::to_string(assignment.seed) +
         "&nodes=" + std::to_string(assignment.nodes) +
         "&turns=" + std::to_string(assignment.turns);
}

std::vector<AssignedTurn> assignedTurns(const Assignment& assignment) {
  Forest forest;
  forest.parent.resize(static_cast<std::size_t>(assignment.nodes));
  std::iota(forest.parent.begin(), forest.parent.end(), 0);
  forest.size.assign(static_cast<std::size_t>(assignment.nodes), 1);
  std::vector<AssignedTurn> turns;
  for (const auto& [a, b] : assignedPairs(assignment)) {
    const std::vector<Step> steps = stepsOfTurn(forest, a, b);
    turns.push_back({a, b,
                     questionsOfTurn(static_cast<long long>(turns.size()) + 1,
                                     assignment.nodes, steps)});
    forest = steps.back().after;
  }
  return turns;
}
