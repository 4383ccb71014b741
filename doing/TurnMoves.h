// SPDX-License-Identifier: MIT
// TurnMoves: a turn done by the learner one move at a time, each move
// judged at once against the class. The class's moves are read off its
// own steps (stepsOfTurn): find a's walk a parent at a time, then "this is
// the root"; its compression, each re-pointed node picked and then its new
// parent, then confirm, or none where nothing is re-pointed; find b the
// same way; then the union, the root that goes under the other, or
// "already one group". A wrong move is named by the misconception behind
// it where a wrong rule explains it: the rules of the comparison
// (RuleModel) played on the same forest, and a few slips of the hand.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Forest.h"
#include "RuleModel.h"
#include "TurnSteps.h"

// One move: a node picked on the stage, or a button pressed.
enum class MoveKind { kPick, kRoot, kConfirm, kNone, kSame };
struct Move {
  MoveKind kind = MoveKind::kPick;
  int node = -1;  // a pick's
  bool operator==(const Move&) const = default;
};
// A move as the page sends it and an answers file saves it: "pick 3",
// "root", "confirm", "none" or "same".
std::string moveText(const Move& move);
// The move text names, a pick of a node from 0 to nodes - 1; nullopt for
// anything else.
std::optional<Move> moveNamed(std::string_view text, int nodes);

// What the move asked for is about: a find's walk, its compression, the
// union, or nothing more (the turn is done and its check plays).
enum class Action { kWalk, kCompress, kLink, kCheck };
std::string_view actionName(Action action);  // "walk", "compress", ...

// The misconceptions a wrong move may be named by, with the words that
// say each one, and for one that a rule of the comparison makes, that
// rule's words there (kUnionRules, kFindRules); the others are slips.
struct Misconception {
  const char* name;
  const char* words;
  const char* rule = nullptr;
};
inline constexpr Misconception kMisconceptions[] = {
    {"swapped-sizes", "the larger group's root goes under the smaller"},
    {"tie-to-second", "on a tie, the second node's root stays root"},
    {"node-not-root", "a node of the pair is hung, not its root"},
    {"naive-link",
     "the first root always goes under the second, whatever the sizes "
     "(quick-union)",
     kUnionRules[2].words},
    {"no-compression",
     "no node re-pointed where the path had two links or more",
     kFindRules[3].words},
    {"start-only", "only the node the find started from is re-pointed"},
    {"halving", "every other node is re-pointed to its grandparent",
     kFindRules[1].words},
    {"splitting", "every node is re-pointed to its grandparent",
     kFindRules[2].words},
    {"not-the-root", "a node with a parent was called the root"},
    {"not-the-parent",
     "a node that is not the current node's parent was picked"},
};
static_assert(kUnionRules[2].rule == UnionRule::kNaive &&
              kFindRules[1].rule == FindRule::kHalve &&
              kFindRules[2].rule == FindRule::kSplit &&
              kFindRules[3].rule == FindRule::kNone);
// The misconception named name; nullptr for no such name.
const Misconception* misconceptionNamed(std::string_view name);
// Its words; "" for no such name.
std::string_view misconceptionWords(std::string_view name);

struct Verdict {
  bool right = false;
  Move rightMove;   // the class's move, which is made whatever was given
  std::string why;  // one sentence
  // The misconceptions that explain a wrong move, most likely first: those
  // the learner's earlier moves agree with most. Empty for a right move,
  // and for a wrong one that no rule explains.
  std::vector<std::string_view> misconceptions;
};

// How far each wrong rule has agreed with the learner's moves so far,
// across the turns of a session: up by a wrong move it makes, down by a
// right move where it would have made another. Where two rules explain a
// wrong move, the one that agreed more is named.
using Evidence = std::map<std::string_view, int>;

class TurnMoves {
 public:
  // The turn that unifies a with b on before, and with doCheck its
  // check's two finds too, done like the others. Requires 0 <= a, b < nodes.
  TurnMoves(const Forest& before, int a, int b, bool doCheck = false);

  Action action() const;
  // The move asked for: "Find 7: pick the parent of 7." It gives nothing
  // of the move away.
  std::string prompt() const;
  // Judges move, the learner's, then makes the class's move. evidence is
  // read to name a misconception, and grows by the rules move agrees with.
  // Requires action() != kCheck.
  Verdict judge(Move move, Evidence& evidence);
  // The forest as the moves made so far have left it.
  const Forest& forest() const { return forest_; }
  // The class's steps of the turn, its check's two finds the last two.
  const std::vector<Step>& steps() const { return steps_; }
  // The node the move asked for is about: the walk's current node, the
  // node being re-pointed, or -1.
  int current() const;

 private:
  enum class Stage { kWalk, kPickNode, kPickParent, kLink, kDone };
  const Find& find() const { return *steps_[findIndex_].find(); }
  void startFind(int index);
  Verdict judgeWalk(Move move);
  Verdict judgeCompression(Move move, Evidence& evidence);
  Verdict judgeLink(Move move, Evidence& evidence);
  bool repointed(int node) const;

  std::vector<Step> steps_;
  bool doCheck_ = false;
  Forest forest_;
  Forest findStart_;  // the forest as the current find found it
  Stage stage_ = Stage::kWalk;
  int findIndex_ = 0;
  std::size_t walked_ = 0;  // path[walked_] is the walk's current node
  int repointing_ = -1;     // the node picked to re-point
  // The learner's own re-pointings in this find, as given, right or not.
  std::map<int, int> given_;
  std::vector<int> done_;  // the nodes re-pointed so far, as the class does
};
