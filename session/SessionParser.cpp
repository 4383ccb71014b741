// SPDX-License-Identifier: MIT
#include "SessionParser.h"

#include <climits>
#include <numeric>
#include <utility>

#include "Listings.h"
#include "Numbers.h"
#include "Transcript.h"
#include "TurnSteps.h"

SessionParser::Event SessionParser::readLine(std::string_view text, bool cut) {
  const Event event = readEvent(text, cut);
  if (event != kNothing) ++events_;
  return event;
}

SessionParser::Event SessionParser::readEvent(std::string_view text, bool cut) {
  ++lineNumber_;
  if (state_ == State::kStopped) return kNothing;
  if (text.ends_with('\r')) text.remove_suffix(1);
  using namespace transcript;
  if (text.starts_with(kCreating)) return readConstruction(text);
  // A prompt, which may have the pair's echo after it, asks for a node of
  // the session's own range.
  if (text.starts_with(kNodePrompt)) {
    if (readPrompt(text) == kError) return kError;
  }
  if (state_ == State::kFinished) {
    if (text.starts_with(kGroupsHeading) || text.starts_with(kParentsHeading))
      return fail("a listing after the closing line");
    if (text.starts_with(kUnifying))
      return fail("a pair after the closing line");
    return kNothing;
  }
  if (text.starts_with(kUnionCall) || text.starts_with(kUnifyCall) ||
      text.starts_with(kAbort))
    return readTrace(text);
  if (text.starts_with(kGroupsHeading)) {
    if (cut) {
      if (nodes_ < 0) return tooLarge();
      return fail("the group listing is longer than " + std::to_string(nodes_) +
                  " nodes allow");
    }
    if (state_ == State::kListed) return failTurnless();
    groups_ = text;
    state_ = State::kGroups;
    return kNothing;
  }
  if (text.starts_with(kParentsHeading)) return readParents(text, cut);
  const bool marked = text.starts_with(kUnifying) || text.starts_with(kClosing);
  if (marked && state_ == State::kGroups)
    return fail("a group listing without its parent listing");
  if (text.starts_with(kUnifying)) return readPair(text);
  if (text.starts_with(kClosing)) return readClosing();
  return kNothing;
}

SessionParser::Event SessionParser::fail(const std::string& reason) {
  state_ = State::kStopped;
  error_ = "line " + std::to_string(lineNumber_) + ": " + reason;
  return kError;
}

// The dialogue lists the forest once a turn, before asking for its pair.
SessionParser::Event SessionParser::failTurnless() {
  return fail("the listings follow the turn's listings with no pair between");
}

SessionParser::Event SessionParser::tooLarge() {
  state_ = State::kStopped;
  return kTooLarge;
}

// A construction line starts a session afresh.
SessionParser::Event SessionParser::readConstruction(std::string_view text) {
  text.remove_prefix(transcript::kCreating.size());
  Number number;
  if (!takeNumber(text, number) || !text.starts_with(transcript::kNodes))
    return kNothing;
  const std::int64_t count = number.value;
  if (count < 0 || count > INT_MAX)
    return fail("the construction line creates " + number.quoted() +
                " nodes, not a count from 0 to " + std::to_string(INT_MAX));
  ++session_;
  turn_ = 0;
  nodes_ = static_cast<int>(count);
  steps_.clear();
  forest_ = {};
  changes_.clear();
  groups_.clear();
  parents_.clear();
  if (count > maxNodes_) return tooLarge();
  state_ = State::kCreated;
  return kSession;
}

SessionParser::Event SessionParser::readParents(std::string_view text,
                                                bool cut) {
  if (cut || (nodes_ < 0 && countEntries(text) > maxNodes_)) {
    if (nodes_ < 0) return tooLarge();
    return fail("the parent listing is longer than " + std::to_string(nodes_) +
                " nodes allow");
  }
  if (state_ == State::kListed) return failTurnless();
  if (state_ != State::kGroups) groups_.clear();
  Forest next;
  const std::string problem = readListings(groups_, text, nodes_, next);
  if (!problem.empty()) return fail(problem);

  if (session_ > 0 && turn_ == 0) {
    // The first listing of a session shows the forest just made.
    for (int node = 0; node < next.nodes(); ++node) {
      if (next.parent[node] != node)
        return fail("node " + std::to_string(node) + " has parent " +
                    std::to_string(next.parent[node]) +
                    ", but the construction line made every node a root");
    }
  }
  if (!steps_.empty()) {
    // The turn's result is known: the class replayed on the pair.
    const Forest& left = steps_.back().after;
    for (int node = 0; node < next.nodes(); ++node) {
      if (next.parent[node] != left.parent[node])
        return fail("node " + std::to_string(node) + " has parent " +
                    std::to_string(next.parent[node]) +
                    ", but the turn left it at " +
                    std::to_string(left.parent[node]));
    }
  }
  if (session_ == 0) ++session_;  // a transcript without its start
  changes_ = changesBetween(forest_, next);
  nodes_ = next.nodes();
  forest_ = std::move(next);
  parents_ = text;
  steps_.clear();
  ++turn_;
  state_ = State::kListed;
  return kListing;
}

// Drops the prompt from text, leaving what follows it on the line.
SessionParser::Event SessionParser::readPrompt(std::string_view& text) {
  std::string_view rest = text.substr(transcript::kNodePrompt.size());
  Number bound;
  if (!takeNumber(rest, bound) || !rest.starts_with(transcript::kNodePromptEnd))
    return kNothing;
  text = rest.substr(transcript::kNodePromptEnd.size());
  if (state_ == State::kListed && bound.value != nodes_ - 1)
    return fail("the prompt asks for nodes from 0 to " + bound.quoted() +
                ", but the session has " + std::to_string(nodes_) + " nodes");
  return kNothing;
}

// A trace line's account of the union, "unionUF(a, b) = r" for a merge,
// "Abort: a and b already have the same parent which is r" and "unify(a,
// b) = r" for none, must be what the replayed turn did.
SessionParser::Event SessionParser::readTrace(std::string_view text) {
  using namespace transcript;
  if (state_ != State::kPaired) return kNothing;
  const bool abort = text.starts_with(kAbort);
  const bool merge = text.starts_with(kUnionCall);
  text.remove_prefix(abort   ? kAbort.size()
                     : merge ? kUnionCall.size()
                             : kUnifyCall.size());
  const std::string_view between = abort ? kAnd : kComma;
  const std::string_view before = abort ? kSameParent : kEquals;
  Number a, b, root;
  if (!takeNumber(text, a) || !text.starts_with(between)) return kNothing;
  text.remove_prefix(between.size());
  if (!takeNumber(text, b) || !text.starts_with(before)) return kNothing;
  text.remove_prefix(before.size());
  if (!takeNumber(text, root) || !text.empty()) return kNothing;
  const Merge* made = nullptr;
  for (const Step& step : steps_) {
    if (step.merge() != nullptr) made = step.merge();
  }
  if (made == nullptr) return kNothing;
  const std::string said = "the trace says " + a.quoted() +
                           (abort ? " and " : " with ") + b.quoted();
  if (a.value != pairFirst_ || b.value != pairSecond_)
    return fail(said + ", but the turn's pair is " +
                std::to_string(pairFirst_) + " with " +
                std::to_string(pairSecond_));
  if (merge != made->merged())
    return fail(said + (merge ? " merged" : " were already in one group") +
                ", but the union " +
                (made->merged() ? "merged them" : "found them in one group"));
  if (root.value != made->winner)
    return fail(said + " give root " + root.quoted() +
                ", but the union leaves root " + std::to_string(made->winner));
  return kNothing;
}

SessionParser::Event SessionParser::readPair(std::string_view text) {
  if (state_ == State::kPaired)
    return fail("a second pair in one turn, with no listing between");
  if (state_ != State::kListed) return kNothing;
  text.remove_prefix(transcript::kUnifying.size());
  Number a, b;
  if (!takeNumber(text, a) || !text.starts_with(transcript::kWith))
    return kNothing;
  text.remove_prefix(transcript::kWith.size());
  if (!takeNumber(text, b) || !text.starts_with(transcript::kEllipsis))
    return kNothing;
  if (a.value < 0 || b.value < 0 || a.value >= nodes_ || b.value >= nodes_)
    return fail("the pair " + a.quoted() + " with " + b.quoted() +
                " names a node outside 0 to " + std::to_string(nodes_ - 1));
  pairFirst_ = static_cast<int>(a.value);
  pairSecond_ = static_cast<int>(b.value);
  steps_ = stepsOfTurn(forest_, pairFirst_, pairSecond_);
  state_ = State::kPaired;
  return kPair;
}

// The closing line follows the last turn, whose result no listing shows. A
// session of one node has no turn: its one node is the final forest.
SessionParser::Event SessionParser::readClosing() {
  switch (state_) {
    case State::kCreated: {
      if (nodes_ == 0) {  // nothing to merge: a final forest of no nodes
        changes_.clear();
        forest_ = {};
        state_ = State::kFinished;
        return kFinal;
      }
      // Nodes that no turn has merged are their own roots.
      Forest alone;
      alone.parent.resize(static_cast<std::size_t>(nodes_));
      std::iota(alone.parent.begin(), alone.parent.end(), 0);
      alone.size.assign(static_cast<std::size_t>(nodes_), 1);
      return finish(std::move(alone));
    }
    case State::kListed:
      // The dialogue lists the forest only while two groups or more are
      // left, and then asks for a pair.
      if (forest_.groups() < 2)
        return fail("the closing line follows a listing of " +
                    groupsText(forest_.groups()) +
                    " with no pair between, which the dialogue lists only "
                    "while two or more are left");
      return finish(forest_);
    case State::kPaired:
      return finish(steps_.back().after);
    default:
      return kNothing;
  }
}

SessionParser::Event SessionParser::finish(Forest last) {
  const int groups = last.groups();
  if (groups != 1)
    return fail("the closing line says one group is left, but the forest has " +
                groupsText(groups));
  changes_ = changesBetween(forest_, last);
  forest_ = std::move(last);
  state_ = State::kFinished;
  return kFinal;
}
