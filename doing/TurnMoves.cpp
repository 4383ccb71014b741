// SPDX-License-Identifier: MIT
#include "TurnMoves.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "RuleModel.h"

namespace {

// Judges a learner's moves through one union turn against moves worked out when the turn is
// constructed. judge() hands each move to the handler for the current stage, which compares it
// with the class's move, makes the class's move on forest_ and sets the next stage, so a wrong
// answer never leads the turn off course. A find goes through its walk and then alternates between
// picking a node and picking its parent; the link follows the second find. Compression and link
// also predict what wrong rules would do, and explain() turns matches into names, weighed by the
// caller's evidence.
std::string str(int node) { return std::to_string(node); }

// What a wrong rule does at one move: the move it makes, if any.
struct Prediction {
  // A view that also becomes a key in Evidence, which lives on across turns, so it has to refer to
  // text that lasts as long, as the string literals used here do.
  std::string_view rule;
  // Empty where the rule has nothing to say at this point; explain() then leaves its evidence
  // alone.
  std::optional<Move> move;
};

bool sameMove(const Move& a, const Move& b) {
  // Confirm and none both end a compression.
  const auto ends = [](MoveKind k) {
    return k == MoveKind::kConfirm || k == MoveKind::kNone;
  };
  if (ends(a.kind) && ends(b.kind)) return true;
  return a == b;
}

// The rules that explain move, a wrong one, those the learner's moves have
// agreed with most first. A rule gains evidence where the learner's move
// is its and not the class's, and loses it where the learner made the
// class's move and the rule would not have.
std::vector<std::string_view> explain(const std::vector<Prediction>& rules,
                                      const Move& move, const Verdict& verdict,
                                      Evidence& evidence) {
  std::vector<std::string_view> agreeing;
  for (const Prediction& p : rules) {
    // A rule that agrees with the class here tells nothing about which rule the learner follows,
    // so its evidence stays as it is.
    if (!p.move || sameMove(*p.move, verdict.rightMove)) continue;
    if (sameMove(*p.move, move)) {
      ++evidence[p.rule];
      agreeing.push_back(p.rule);
    } else if (verdict.right) {
      --evidence[p.rule];
    }
  }
  if (verdict.right || agreeing.empty()) return {};
  // Ties are kept: with evidence 3, 3 and 1 the first two rules stay, in the order they were
  // predicted.
  int most = evidence[agreeing.front()];
  for (std::string_view rule : agreeing) most = std::max(most, evidence[rule]);
  std::erase_if(agreeing,
                [&](std::string_view r) { return evidence[r] < most; });
  return agreeing;
}

// What find rule re-points on a find of node in forest: node by new parent.
std::map<int, int> repointingsOf(const Forest& forest, int node,
                                 FindRule rule) {
  // The rule runs on a model of its own, and the result is read off by comparing parents before
  // and after. On the path 7, 3, 1, 0 splitting gives 7 by 1 and 3 by 0, while halving gives only
  // 7 by 1.
  RuleModel model(forest.parent, forest.size, UnionRule::kSize, rule);
  std::int64_t links = 0;
  model.find(node, links);
  std::map<int, int> changed;
  for (int i = 0; i < forest.nodes(); ++i) {
    if (model.parents()[i] != forest.parent[i]) changed[i] = model.parents()[i];
  }
  return changed;
}

// The root a union rule hangs under the other, on roots ra and rb weighed
// by weightA and weightB.
int loserOf(const Forest& forest, int ra, int rb, int weightA, int weightB,
            UnionRule rule) {
  // The weights are changed in a copy, so a caller can ask what would happen with sizes exchanged
  // without touching the forest.
  std::vector<int> weights = forest.size;
  weights[ra] = weightA;
  weights[rb] = weightB;
  return RuleModel(forest.parent, std::move(weights), rule, FindRule::kNone)
      .link(ra, rb);
}

}  // namespace

std::string_view actionName(Action action) {
  switch (action) {
    case Action::kWalk:
      return "walk";
    case Action::kCompress:
      return "compress";
    case Action::kLink:
      return "link";
    case Action::kCheck:
      return "check";
  }
  return "";
}

std::string moveText(const Move& move) {
  switch (move.kind) {
    case MoveKind::kPick:
      return "pick " + std::to_string(move.node);
    case MoveKind::kRoot:
      return "root";
    case MoveKind::kConfirm:
      return "confirm";
    case MoveKind::kNone:
      return "none";
    case MoveKind::kSame:
      return "same";
  }
  return "";
}

std::optional<Move> moveNamed(std::string_view text, int nodes) {
  // Comparing with moveText keeps reading and writing in step. A pick is left out because its text
  // carries a node.
  for (MoveKind kind :
       {MoveKind::kRoot, MoveKind::kConfirm, MoveKind::kNone, MoveKind::kSame})
    if (text == moveText(Move{kind})) return Move{kind};
  if (!text.starts_with("pick ")) return std::nullopt;
  text.remove_prefix(5);
  int node = -1;
  // The number must fill the rest of the text: "pick 3x" stops early, "pick +3" does not parse,
  // and a value too large for int gives an error. A minus sign parses, and the range check then
  // turns it down.
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), node);
  if (text.empty() || error != std::errc{} ||
      end != text.data() + text.size() || node < 0 || node >= nodes)
    return std::nullopt;
  return Move{MoveKind::kPick, node};
}

const Misconception* misconceptionNamed(std::string_view name) {
  for (const Misconception& m : kMisconceptions) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

std::string_view misconceptionWords(std::string_view name) {
  const Misconception* m = misconceptionNamed(name);
  return m ? m->words : "";
}

// All steps are computed here from the forest before the turn; judging later only reads them.
TurnMoves::TurnMoves(const Forest& before, int a, int b, bool doCheck)
    : steps_(stepsOfTurn(before, a, b)), doCheck_(doCheck), forest_(before) {
  startFind(0);
}

// Clears what belongs to a single find. forest_ must already hold the result of the earlier steps,
// since findStart_ is copied from it and the halving and splitting predictions are played on that
// copy.
void TurnMoves::startFind(int index) {
  findIndex_ = index;
  walked_ = 0;
  given_.clear();
  done_.clear();
  findStart_ = forest_;
  stage_ = Stage::kWalk;
}

Action TurnMoves::action() const {
  switch (stage_) {
    case Stage::kWalk:
      return Action::kWalk;
    case Stage::kPickNode:
    case Stage::kPickParent:
      return Action::kCompress;
    case Stage::kLink:
      return Action::kLink;
    case Stage::kDone:
      break;
  }
  return Action::kCheck;
}

int TurnMoves::current() const {
  if (stage_ == Stage::kWalk) return find().path[walked_];
  if (stage_ == Stage::kPickParent) return repointing_;
  return -1;
}

std::string TurnMoves::prompt() const {
  // Built at every stage, even where it goes unused. That works because findIndex_ is never 2, the
  // union's step: it stays at 1 during the link.
  const std::string of = "Find " + str(find().node);
  const Merge& merge = *steps_[2].merge();
  switch (stage_) {
    case Stage::kWalk:
      return of + ": pick the parent of " + str(current()) + ".";
    case Stage::kPickNode:
      return of +
             ": pick a node that compression re-points, then confirm; "
             "or none.";
    case Stage::kPickParent:
      return of + ": pick the node " + str(repointing_) + " now points at.";
    case Stage::kLink:
      return "Union " + str(merge.a) + " and " + str(merge.b) + ": root " +
             str(merge.rootA) + " has size " + str(merge.sizeA) + ", root " +
             str(merge.rootB) + " has size " + str(merge.sizeB) +
             ". Pick the root that goes under the other, or say they are "
             "already one group.";
    case Stage::kDone:
      break;
  }
  return "The check: isConnected(" + str(merge.a) + ", " + str(merge.b) +
         ") finds both again.";
}

bool TurnMoves::repointed(int node) const {
  return std::find(done_.begin(), done_.end(), node) != done_.end();
}

Verdict TurnMoves::judge(Move move, Evidence& evidence) {
  assert(stage_ != Stage::kDone);
  if (stage_ == Stage::kWalk) return judgeWalk(move);
  if (stage_ == Stage::kLink) return judgeLink(move, evidence);
  return judgeCompression(move, evidence);
}

Verdict TurnMoves::judgeWalk(Move move) {
  const std::vector<int>& path = find().path;
  const int at = path[walked_];
  // The path ends at the root, so its last entry is the one node for which the right answer is the
  // root button.
  const bool atRoot = walked_ + 1 == path.size();
  Verdict v;
  if (atRoot) {
    v.rightMove = {MoveKind::kRoot};
    v.why = str(at) + " is a root: it is its own parent.";
    if (move.kind == MoveKind::kPick && move.node != at)
      v.misconceptions = {"not-the-parent"};
    // Its own parent is what the root picked gives: the why is the rest.
    if (move == Move{MoveKind::kPick, at})
      v.why = str(at) +
              " is its own parent, so it is a root: the walk ends there, "
              "with the root named, not picked.";
    stage_ = Stage::kPickNode;
  } else {
    const int parent = path[walked_ + 1];
    v.rightMove = {MoveKind::kPick, parent};
    v.why = "The parent of " + str(at) + " is " + str(parent) + ".";
    // Set for any pick and cleared below if the pick proves right.
    if (move.kind == MoveKind::kPick) v.misconceptions = {"not-the-parent"};
    if (move.kind == MoveKind::kRoot) {
      v.why = str(at) + " is not a root: its parent is " + str(parent) + ".";
      v.misconceptions = {"not-the-root"};
    }
    ++walked_;
  }
  v.right = move == v.rightMove;
  if (v.right) v.misconceptions.clear();
  return v;
}

Verdict TurnMoves::judgeCompression(Move move, Evidence& evidence) {
  const Find& f = find();
  const int root = f.root();
  // Worked out from done_, the class's re-pointings, and not from given_, so a wrong parent given
  // earlier does not bring a node back.
  std::vector<int> left;  // what the class has still to re-point, in order
  for (int node : f.repointed) {
    if (!repointed(node)) left.push_back(node);
  }
  std::map<int, int> startOnly;
  // The start is missing from the re-pointed nodes when it already points at the root or is the
  // root; this rule then changes nothing.
  if (!f.repointed.empty() && f.repointed.front() == f.node)
    startOnly[f.node] = root;
  const std::pair<std::string_view, std::map<int, int>> rules[] = {
      {"no-compression", {}},
      {"start-only", startOnly},
      {"halving", repointingsOf(findStart_, f.node, FindRule::kHalve)},
      {"splitting", repointingsOf(findStart_, f.node, FindRule::kSplit)},
  };
  std::vector<Prediction> predictions;
  Verdict v;
  if (stage_ == Stage::kPickNode) {
    for (const auto& [name, changes] : rules) {
      // A rule ends the compression only when the learner's own re-pointings equal its full set.
      // Otherwise it picks its first change not yet given, or predicts nothing if the learner has
      // strayed from it with none left.
      Prediction p{name, Move{f.repointed.empty() ? MoveKind::kNone
                                                  : MoveKind::kConfirm}};
      if (given_ != changes) {
        p.move.reset();
        for (int node : f.path) {  // the rule's own order
          if (changes.contains(node) && !given_.contains(node)) {
            p.move = Move{MoveKind::kPick, node};
            break;
          }
        }
      }
      predictions.push_back(p);
    }
    const bool ends =
        move.kind == MoveKind::kConfirm || move.kind == MoveKind::kNone;
    if (left.empty()) {
      v.rightMove = {f.repointed.empty() ? MoveKind::kNone
                                         : MoveKind::kConfirm};
      // With nothing to re-point, none and confirm are both accepted. After at least one
      // re-pointing only confirm is right.
      v.right = f.repointed.empty() ? ends : move.kind == MoveKind::kConfirm;
      v.why =
          f.repointed.empty()
              ? "The path has at most one link: nothing is re-pointed."
              : "Every node walked now points at the root, " + str(root) + ".";
    } else {
      // Nodes may be picked in any order: a right pick becomes the class's move. After a wrong
      // move the first node left is used, and the next question is about that node.
      v.rightMove = {MoveKind::kPick, left.front()};
      v.right = move.kind == MoveKind::kPick &&
                std::find(left.begin(), left.end(), move.node) != left.end();
      if (v.right) v.rightMove = move;
      repointing_ = v.rightMove.node;
      v.why = str(repointing_) + " was walked and points at " +
              str(forest_.parent[repointing_]) +
              ", not the root: compression re-points it.";
    }
    stage_ = left.empty() ? Stage::kDone : Stage::kPickParent;
  } else {
    // Only rules that re-point this node can explain a wrong parent. If 7 should point at root 0
    // and the learner picks its grandparent 1, halving and splitting both match, and evidence
    // decides between them.
    for (const auto& [name, changes] : rules) {
      const auto it = changes.find(repointing_);
      predictions.push_back(
          {name, it == changes.end()
                     ? std::nullopt
                     : std::optional<Move>(Move{MoveKind::kPick, it->second})});
    }
    v.rightMove = {MoveKind::kPick, root};
    v.right = move == v.rightMove;
    v.why = "Full compression points every node walked at the root, " +
            str(root) + ".";
    // The learner's parent is kept even when wrong, so later predictions follow the rule the
    // learner seems to use, while forest_ and done_ take the class's move.
    if (move.kind == MoveKind::kPick) given_[repointing_] = move.node;
    forest_.parent[repointing_] = root;
    done_.push_back(repointing_);
    stage_ = Stage::kPickNode;
  }
  v.misconceptions = explain(predictions, move, v, evidence);
  // The steps are find a, find b, the union, then the check's two finds.
  if (stage_ == Stage::kDone) {
    // Finds 0 and 3 each lead to a second find, and find 1 to the link. After find 4 the stage
    // stays done.
    if (findIndex_ == 0 || findIndex_ == 3) {
      startFind(findIndex_ + 1);
    } else if (findIndex_ == 1) {
      stage_ = Stage::kLink;
    }
  }
  return v;
}

Verdict TurnMoves::judgeLink(Move move, Evidence& evidence) {
  const Merge& merge = *steps_[2].merge();
  Verdict v;
  std::vector<Prediction> predictions;
  // No rule is predicted for a pair already in one group, so a wrong move here goes unnamed and
  // evidence does not change.
  if (!merge.merged()) {
    v.rightMove = {MoveKind::kSame};
    v.why = str(merge.a) + " and " + str(merge.b) +
            " are already in one group, root " + str(merge.rootA) +
            ": nothing is merged.";
  } else {
    const int ra = merge.rootA, rb = merge.rootB;
    const auto hangs = [](int node) { return Move{MoveKind::kPick, node}; };
    // With sizes 4 and 1 the class hangs the second root, while naive-link and swapped-sizes both
    // hang the first. With sizes 2 and 2 swapping changes nothing, and naive-link and
    // tie-to-second hang the first. Predictions that match the class's move are skipped by
    // explain().
    predictions = {
        {"naive-link", hangs(loserOf(forest_, ra, rb, merge.sizeA, merge.sizeB,
                                     UnionRule::kNaive))},
        {"tie-to-second", hangs(loserOf(forest_, rb, ra, merge.sizeB,
                                        merge.sizeA, UnionRule::kSize))},
        {"swapped-sizes", hangs(loserOf(forest_, ra, rb, merge.sizeB,
                                        merge.sizeA, UnionRule::kSize))},
    };
    for (int node : {merge.a, merge.b}) {
      // A node that is itself a root is left out, since picking it is picking a root.
      if (!forest_.isRoot(node))
        predictions.push_back({"node-not-root", hangs(node)});
    }
    v.rightMove = hangs(merge.loser);
    const bool tie = merge.sizeA == merge.sizeB;
    v.why = tie ? "On a tie the second root goes under the first's: " +
                      str(merge.loser) + " under " + str(merge.winner) + "."
                : "The smaller group's root goes under the larger's: " +
                      str(merge.loser) + " under " + str(merge.winner) + ".";
  }
  v.right = move == v.rightMove;
  v.misconceptions = explain(predictions, move, v, evidence);
  // The forest must be updated before startFind(3), which copies it as the start of the check's
  // first find and moves the stage from done back to a walk.
  forest_ = steps_[2].after;
  stage_ = Stage::kDone;
  if (doCheck_) startFind(3);
  return v;
}
