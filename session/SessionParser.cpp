// SPDX-License-Identifier: MIT
#include "SessionParser.h"

#include <climits>
#include <utility>

#include "Listings.h"
#include "MarkedLine.h"
#include "Numbers.h"
#include "Transcript.h"
#include "TurnSteps.h"

SessionParser::Event SessionParser::readLine(std::string_view text, bool cut,
                                             bool blank) {
  const Event event = readEvent(text, cut, blank);
  if (event != kNothing) ++events_;
  return event;
}

SessionParser::Event SessionParser::readEvent(std::string_view text, bool cut,
                                              bool blank) {
  ++lineNumber_;
  if (state_ == State::kStopped) return kNothing;
  if (text.ends_with('\r')) text.remove_suffix(1);
  using namespace transcript;
  if (text.starts_with(kCreating)) return readConstruction(text);
  // A prompt may have the pair's echo after it.
  if (text.starts_with(kNodePromptOpening)) return readPrompt(text, cut);
  if (lineOf(text) == Line::kOther && unansweredPrompt_ > 0 &&
      (!blank || text.find_first_not_of(kWhiteSpace) != std::string_view::npos))
    answerTyped_ = true;
  return readMarked(text, cut);
}

SessionParser::Line SessionParser::lineOf(std::string_view text) {
  using namespace transcript;
  if (text.starts_with(kGroupsHeading)) return Line::kGroups;
  if (text.starts_with(kParentsHeading)) return Line::kParents;
  if (text.starts_with(kUnifying)) return Line::kPair;
  if (text.starts_with(kClosing)) return Line::kClosing;
  if (readTraceLine(text)) return Line::kTrace;
  return Line::kOther;
}

// Why the dialogue could not print a line of this kind next, or "".
std::string SessionParser::outOfPlace(Line line) const {
  const bool askedAgain = line == Line::kPrompt && answerTyped_;
  if (unansweredPrompt_ > 0 && line != Line::kPair && !askedAgain)
    return "line " + std::to_string(unansweredPrompt_) +
           " ends at a prompt with no pair after it";
  const bool listing = line == Line::kGroups || line == Line::kParents;
  switch (state_) {
    case State::kCreated:
    case State::kPaired:
      if (line == Line::kParents)
        return "a parent listing without its group listing";
      if (line == Line::kPrompt) return "a prompt before the turn's listings";
      if (line == Line::kPair)
        return state_ == State::kPaired
                   ? "a second pair in one turn, with no listing between"
                   : "a pair before the turn's listings";
      if (line == Line::kTrace && state_ == State::kCreated)
        return "a trace line before the turn's pair";
      return "";
    case State::kGroups:
      return line == Line::kParents
                 ? ""
                 : "a group listing without its parent listing";
    case State::kListed:
      // The dialogue lists the forest once a turn, before asking for its
      // pair.
      if (listing)
        return "the listings follow the turn's listings with no pair between";
      if (line == Line::kTrace) return "a trace line before the turn's pair";
      return "";
    case State::kFinished:
      if (line == Line::kClosing) return "a second closing line";
      return std::string(listing                 ? "a listing"
                         : line == Line::kPair   ? "a pair"
                         : line == Line::kPrompt ? "a prompt"
                                                 : "a trace line") +
             " after the closing line";
    default:
      return "";  // before a session, a transcript may start anywhere
  }
}

SessionParser::Event SessionParser::readMarked(std::string_view text,
                                               bool cut) {
  const Line line = lineOf(text);
  if (line == Line::kOther) return kNothing;
  const bool listing = line == Line::kGroups || line == Line::kParents;
  if (listing && (cut || (line == Line::kParents && nodes_ < 0 &&
                          countEntries(text) > maxNodes_)))
    return failTooLong(line);
  if (const std::string problem = outOfPlace(line); !problem.empty())
    return fail(problem);
  const bool turnEnds = line == Line::kGroups || line == Line::kClosing;
  if (state_ == State::kPaired && turnEnds && endTurnTrace() == kError)
    return kError;
  switch (line) {
    case Line::kGroups:
      return readGroups(text);
    case Line::kParents:
      return readParents(text);
    case Line::kPair:
      return readPair(text);
    case Line::kClosing:
      return readClosing();
    case Line::kTrace:
      return readTrace(*readTraceLine(text));
    default:
      return kNothing;
  }
}

SessionParser::Event SessionParser::fail(const std::string& reason) {
  state_ = State::kStopped;
  error_ = "line " + std::to_string(lineNumber_) + ": " + reason;
  return kError;
}

// A listing cut at MarkedLine's limit: a session too large, where no count
// is known, or one longer than the count allows.
SessionParser::Event SessionParser::failTooLong(Line line) {
  if (nodes_ < 0) return tooLarge();
  return fail(std::string(line == Line::kGroups ? "the group" : "the parent") +
              " listing is longer than " + std::to_string(nodes_) +
              " nodes allow");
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
  tracing_ = Tracing::kUnknown;
  unansweredPrompt_ = 0;
  steps_.clear();
  forest_ = {};
  changes_.clear();
  groups_.clear();
  parents_.clear();
  if (count > maxNodes_) return tooLarge();
  state_ = State::kCreated;
  return kSession;
}

SessionParser::Event SessionParser::readGroups(std::string_view text) {
  groups_ = text;
  state_ = State::kGroups;
  return kNothing;
}

SessionParser::Event SessionParser::readParents(std::string_view text) {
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

// A prompt asks for a node of the session's own range, 0 to N - 1.
SessionParser::Event SessionParser::readPrompt(std::string_view text,
                                               bool cut) {
  using namespace transcript;
  std::string_view rest = text.substr(kNodePromptOpening.size());
  Number lowest, highest;
  if (!takeNumber(rest, lowest) || !rest.starts_with(kRangeSeparator))
    return kNothing;
  rest.remove_prefix(kRangeSeparator.size());
  if (!takeNumber(rest, highest) || !rest.starts_with(kNodePromptEnd))
    return kNothing;
  rest.remove_prefix(kNodePromptEnd.size());
  if (state_ == State::kIdle) return readMarked(rest, cut);
  if (const std::string problem = outOfPlace(Line::kPrompt); !problem.empty())
    return fail(problem);
  if (lowest.value != 0 || highest.value != nodes_ - 1)
    return fail("the prompt asks for nodes from " + lowest.quoted() + " to " +
                highest.quoted() + ", but the session has " +
                std::to_string(nodes_) + " nodes");
  unansweredPrompt_ = rest.empty() ? lineNumber_ : 0;
  answerTyped_ = false;
  return readMarked(rest, cut);
}

// A trace line must be the one the turn prints next, in a session whose
// turns are traced.
SessionParser::Event SessionParser::readTrace(const TraceLine& line) {
  if (state_ != State::kPaired) return kNothing;
  if (tracing_ == Tracing::kUntraced)
    return fail("a trace line in a session whose first turn has none");
  if (const std::string problem = trace_.follow(line); !problem.empty())
    return fail(problem);
  return kNothing;
}

// The turn's trace ends where its next listings or the closing line start:
// all of it in a traced session, none in another.
SessionParser::Event SessionParser::endTurnTrace() {
  if (tracing_ == Tracing::kUnknown)
    tracing_ = trace_.started() ? Tracing::kTraced : Tracing::kUntraced;
  if (tracing_ == Tracing::kTraced && !trace_.complete())
    return fail("the turn's trace ends before " + trace_.awaited());
  return kNothing;
}

SessionParser::Event SessionParser::readPair(std::string_view text) {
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
  trace_ = TurnTrace(nodes_, *steps_[2].merge());
  unansweredPrompt_ = 0;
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
      return finish(Forest::singletons(nodes_));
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
