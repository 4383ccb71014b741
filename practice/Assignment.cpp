// SPDX-License-Identifier: MIT
#include "Assignment.h"

#include <array>
#include <charconv>
#include <numeric>
#include <random>

#include "Messages.h"
#include "TurnSteps.h"

namespace {

// Turns three typed numbers into a practice session that can be repeated exactly. readAssignment
// checks the numbers, and assignedPairs draws the pairs from a random engine started with the
// seed, so equal numbers give equal pairs. assignedInput writes those pairs as dialogue input,
// while assignedTurns plays them one after another through stepsOfTurn and makes the questions of
// each turn from its steps.
std::optional<long long> wholeNumber(std::string_view text) {
  long long value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so the end is compared too: "12x",
  // " 12" and "+12" are refused. A number too large for long long comes back as an error.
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

// Version 1: the engine's output taken modulo n, which is the same on every
// platform, unlike a distribution's.
std::vector<std::pair<int, int>> randomPairs(const Assignment& assignment) {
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

// Versions 2 and 3: what a turn shows of the lesson, a bit each.
enum Feature : unsigned {
  kTie = 1,
  kFirstWins = 2,   // the first node's group is the larger
  kFirstLoses = 4,  // the first node's group is the smaller
  kCompression = 8,
  kSameGroup = 16,
  // Version 3's: the learner who does the turn by moves makes the union's
  // finds but not the check's, and only a walk of three links parts full
  // compression from halving, splitting and re-pointing the start only.
  kUnionCompression = 32,
  kLongPath = 64,
};
constexpr std::array<std::pair<Feature, std::string_view>, 7> kFeatureNames{{
    {kTie, "a tie"},
    {kFirstWins, "a union won by the first node's larger group"},
    {kFirstLoses, "a union lost by the first node's smaller group"},
    {kCompression, "a find that compresses a path"},
    {kSameGroup, "a pair already in one group"},
    {kUnionCompression, "a union whose find compresses a path"},
    {kLongPath, "a union whose find walks three links or more"},
}};
constexpr unsigned featuresOfVersion(int version) {
  constexpr unsigned kVersionTwo =
      kTie | kFirstWins | kFirstLoses | kCompression | kSameGroup;
  return version >= 3 ? kVersionTwo | kUnionCompression | kLongPath
                      : kVersionTwo;
}
struct WholeLesson {
  int nodes, turns;
};
constexpr WholeLesson wholeLesson(int version) {
  return version >= 3 ? WholeLesson{10, 10} : WholeLesson{5, 5};
}

unsigned featuresOf(const std::vector<Step>& steps) {
  const Merge& merge = *steps[2].merge();
  unsigned features = !merge.merged()              ? kSameGroup
                      : merge.sizeA == merge.sizeB ? kTie
                      : merge.sizeA > merge.sizeB  ? kFirstWins
                                                   : kFirstLoses;
  for (const Step& step : steps)
    if (step.find() != nullptr && !step.find()->repointed.empty())
      features |= kCompression;
  for (const Step* step : {&steps[0], &steps[1]}) {
    if (!step->find()->repointed.empty()) features |= kUnionCompression;
    if (step->find()->path.size() > 3) features |= kLongPath;
  }
  return features;
}

// Version 3's sessions of the lesson, on nodes 0 to 9, or 0 to 5 where
// fewer fit; nullopt where version 2's is the most that fits. With 10 nodes
// and turns: seven ties build 0's tree of 8 nodes, 7 -> 6 -> 4 -> 0 its
// path of three links, which the union of the pair (7, 1), already one
// group, walks and compresses (8 and 9 are still apart); then 3 -> 2 -> 0
// compresses in a union the first group wins, and 9 loses its. With 6 nodes
// and 5 turns, the pair of one group compresses 4 -> 3 -> 0 in its union
// while 5 is still apart. Fewer nodes or turns cannot show both union
// outcomes and a union's compression.
std::optional<std::vector<std::pair<int, int>>> longerLessonPlan(int nodes,
                                                                 int turns) {
  if (nodes >= 10 && turns >= 10)
    return {{{0, 1},
             {2, 3},
             {0, 2},
             {4, 5},
             {6, 7},
             {4, 6},
             {0, 4},
             {7, 1},
             {3, 8},
             {9, 0}}};
  if (nodes >= 6 && turns >= 5)
    return {{{0, 1}, {0, 2}, {3, 4}, {3, 0}, {4, 1}}};
  return std::nullopt;
}

// The shortest session of the lesson, on nodes 0 to 4, in the order that
// keeps the most of it in fewer turns: a tie, a union the first group wins
// (2 + 1), then a pair of one group while another group is left (the
// dialogue ends at one group), then one the first group loses. With 5 nodes,
// a second tie (3 + 4) first makes the losing group 2 nodes, so that the
// check's find of 4 walks 4 -> 3 -> 0 and compresses; with 4 turns, the pair
// of one group gives way to that.
std::vector<std::pair<int, int>> lessonPlan(int version, int nodes, int turns) {
  if (version >= 3)
    if (auto plan = longerLessonPlan(nodes, turns)) return *plan;
  constexpr int kWholeLessonNodes = wholeLesson(2).nodes,
                kWholeLessonTurns = wholeLesson(2).turns;
  std::vector<std::pair<int, int>> plan;
  if (nodes >= kWholeLessonNodes && turns >= kWholeLessonTurns)
    plan = {{0, 1}, {0, 2}, {3, 4}, {2, 1}, {4, 1}};
  else if (nodes >= kWholeLessonNodes && turns == 4)
    plan = {{0, 1}, {0, 2}, {3, 4}, {4, 1}};
  else if (nodes >= 4 && turns >= 4)
    plan = {{0, 1}, {0, 2}, {2, 1}, {3, 1}};
  else if (nodes >= 4)
    plan = {{0, 1}, {0, 2}, {3, 1}};
  else if (nodes == 3 && turns >= 3)
    plan = {{0, 1}, {1, 0}, {0, 2}};
  else if (nodes == 3)
    plan = {{0, 1}, {0, 2}};
  else
    plan = {{0, 1}};
  if (static_cast<int>(plan.size()) > turns)
    plan.resize(static_cast<std::size_t>(turns));
  return plan;
}

// The features of the version's lesson that fit in a session of nodes and
// turns: those its plan shows.
unsigned lessonThatFits(int version, int nodes, int turns) {
  Forest forest = Forest::singletons(nodes);
  unsigned features = 0;
  for (const auto& [a, b] : lessonPlan(version, nodes, turns)) {
    const std::vector<Step> steps = stepsOfTurn(forest, a, b);
    features |= featuresOf(steps);
    forest = steps.back().after;
  }
  return features & featuresOfVersion(version);
}

// A session being made: its pairs, its forest, and what it has shown.
struct Session {
  std::vector<std::pair<int, int>> pairs;
  Forest forest;
  unsigned shown = 0;
  void add(int a, int b) {
    const std::vector<Step> steps = stepsOfTurn(forest, a, b);
    pairs.emplace_back(a, b);
    shown |= featuresOf(steps);
    forest = steps.back().after;
  }
};

// Adds random pairs of two nodes to session until it has turns, or its nodes
// are one group, where the dialogue ends. Of a few pairs drawn, it
// takes the first that shows something wanted not yet shown, else the first
// that merges: a session finishes its forest more than it repeats itself.
// The pair of the turn before, which is one group, is passed over.
void addRandomPairs(std::mt19937& random, int turns, unsigned wanted,
                    Session& session) {
  const auto n = static_cast<unsigned>(session.forest.nodes());
  constexpr int kDraws = 8;
  while (static_cast<int>(session.pairs.size()) < turns &&
         session.forest.groups() > 1) {
    std::pair<int, int> drawn;
    std::optional<std::pair<int, int>> chosen, merging;
    for (int draw = 0; draw < kDraws && !chosen; ++draw) {
      const int a = static_cast<int>(random() % n);
      int b = static_cast<int>(random() % (n - 1));
      b += b >= a ? 1 : 0;
      drawn = {a, b};
      if (!session.pairs.empty() && (session.pairs.back() == drawn ||
                                     session.pairs.back() == std::pair{b, a}))
        continue;
      const unsigned shows = featuresOf(stepsOfTurn(session.forest, a, b));
      if ((shows & wanted & ~session.shown) != 0)
        chosen = drawn;
      else if (!merging && (shows & kSameGroup) == 0)
        merging = drawn;
    }
    const auto [a, b] = chosen ? *chosen : merging ? *merging : drawn;
    session.add(a, b);
  }
}

// Versions 2 and 3: a few random sessions, the first that shows all of the
// lesson that fits; failing that, the plan on nodes in a random order, then
// random pairs. The order of the nodes is drawn by hand, as std::shuffle's
// algorithm differs between libraries.
std::vector<std::pair<int, int>> lessonPairs(const Assignment& assignment) {
  std::mt19937 random(assignment.seed);
  const int nodes = assignment.nodes, turns = assignment.turns;
  const unsigned wanted = lessonThatFits(assignment.version, nodes, turns);
  for (int attempt = 0; attempt < 8; ++attempt) {
    Session session{{}, Forest::singletons(nodes), 0};
    addRandomPairs(random, turns, wanted, session);
    if ((session.shown & wanted) == wanted) return session.pairs;
  }
  std::vector<int> order(static_cast<std::size_t>(nodes));
  std::iota(order.begin(), order.end(), 0);
  for (std::size_t i = order.size() - 1; i > 0; --i)
    std::swap(order[i], order[random() % (i + 1)]);
  Session session{{}, Forest::singletons(nodes), 0};
  for (const auto& [a, b] : lessonPlan(assignment.version, nodes, turns))
    session.add(order[static_cast<std::size_t>(a)],
                order[static_cast<std::size_t>(b)]);
  addRandomPairs(random, turns, wanted, session);
  return session.pairs;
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
  assignment.version = kAssignmentVersion;
  if (!problem.empty()) return std::nullopt;
  return assignment;
}

std::optional<Assignment> readAssignment(std::string_view seed,
                                         std::string_view nodes,
                                         std::string_view turns,
                                         std::string_view version,
                                         std::string& problem) {
  std::optional<Assignment> assignment =
      readAssignment(seed, nodes, turns, problem);
  const int read = version.empty()
                       ? 1
                       : static_cast<int>(readOne("version", version, 1,
                                                  kAssignmentVersion, problem));
  if (!problem.empty()) return std::nullopt;
  assignment->version = read;
  return assignment;
}

std::optional<Assignment> readAssignmentLine(std::string_view line,
                                             std::string& problem) {
  std::vector<std::string_view> words;  // a word each, between single spaces
  for (;;) {
    const auto end = line.find(' ');
    words.push_back(line.substr(0, end));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  // A version is written one way: "v2", never "v1" (no token) or "v02".
  const bool versioned = words.size() == 5 && words[4].starts_with('v') &&
                         words[4].size() > 1 && words[4][1] != '0' &&
                         words[4] != "v1";
  if (words.empty() || words[0] != kAssignmentWord ||
      (words.size() != 4 && !versioned)) {
    problem = "expected \"assignment SEED NODES TURNS\"";
    return std::nullopt;
  }
  return readAssignment(words[1], words[2], words[3],
                        versioned ? words[4].substr(1) : "", problem);
}

std::string assignmentLine(const Assignment& assignment) {
  return std::string(kAssignmentWord) + " " + std::to_string(assignment.seed) +
         " " + std::to_string(assignment.nodes) + " " +
         std::to_string(assignment.turns) +
         (assignment.version == 1 ? ""
                                  : " v" + std::to_string(assignment.version));
}

std::vector<std::pair<int, int>> assignedPairs(const Assignment& assignment) {
  return assignment.version == 1 ? randomPairs(assignment)
                                 : lessonPairs(assignment);
}

std::string assignmentCoverage(const Assignment& assignment) {
  if (assignment.version == 1) return "";
  const unsigned fits =
      lessonThatFits(assignment.version, assignment.nodes, assignment.turns);
  std::vector<std::string_view> left;
  for (const auto& [feature, name] : kFeatureNames)
    if ((featuresOfVersion(assignment.version) & ~fits & feature) != 0)
      left.push_back(name);
  if (left.empty()) return "";
  std::string list;
  for (std::size_t i = 0; i < left.size(); ++i)
    list += std::string(i == 0                ? ""
                        : i + 1 < left.size() ? ", "
                        : left.size() == 2    ? " and "
                                              : ", and ") +
            std::string(left[i]);
  return "With " + std::to_string(assignment.nodes) + " nodes and " +
         std::to_string(assignment.turns) +
         (assignment.turns == 1 ? " turn" : " turns") +
         ", this assignment leaves out " + list +
         ": the whole lesson takes at least " +
         std::to_string(wholeLesson(assignment.version).nodes) + " nodes and " +
         std::to_string(wholeLesson(assignment.version).turns) + " turns.";
}

std::string assignedInput(const Assignment& assignment) {
  std::string input = std::to_string(assignment.nodes) + "\n";
  for (const auto& [a, b] : assignedPairs(assignment))
    input += std::to_string(a) + " " + std::to_string(b) + "\n";
  return input;
}

std::string assignmentFragment(const Assignment& assignment, bool byMoves) {
  return "assign=" + std::to_string(assignment.seed) +
         "&nodes=" + std::to_string(assignment.nodes) +
         "&turns=" + std::to_string(assignment.turns) +
         (assignment.version == 1
              ? ""
              : "&v=" + std::to_string(assignment.version)) +
         (byMoves ? "&do=1" : "");
}

std::vector<AssignedTurn> assignedTurns(const Assignment& assignment) {
  Forest forest = Forest::singletons(assignment.nodes);
  std::vector<AssignedTurn> turns;
  for (const auto& [a, b] : assignedPairs(assignment)) {
    const std::vector<Step> steps = stepsOfTurn(forest, a, b);
    turns.push_back({a, b,
                     questionsOfTurn(static_cast<long long>(turns.size()) + 1,
                                     assignment.nodes, steps),
                     forest});
    forest = steps.back().after;
  }
  return turns;
}
