/*
 * Recognises transcript lines by how they start and moves a state machine along with them: a
 * session is created, then each turn brings a group listing, a parent listing and a pair, and the
 * closing line finishes it. A group listing is only stored until the parent listing arrives, when
 * both are read together into a new forest. That forest is compared with the one before to give
 * the changes. The pair is kept so that the closing line can work out the last union, which no
 * listing shows. Contradictions and oversized sessions lead to a stopped state that no line
 * leaves.
 */
#include "SessionParser.h"

#include <climits>
#include <numeric>
#include <utility>

#include "Listings.h"
#include "Numbers.h"
#include "Transcript.h"
#include "TurnSteps.h"

SessionParser::Event SessionParser::readLine(std::string_view text, bool cut) {
  ++lineNumber_;
  // Comes before the construction test, so not even a new session revives a stopped parser,
  // whereas a finished one is restarted by the test below.
  if (state_ == State::kStopped) return kNothing;
  if (text.ends_with('\r')) text.remove_suffix(1);
  using namespace transcript;
  if (text.starts_with(kCreating)) return readConstruction(text);
  if (state_ == State::kFinished) return kNothing;
  if (text.starts_with(kGroupsHeading)) {
    // A cut line did not fit its buffer. Without a construction line there is no count to
    // contradict, so the session is taken as too large; with one, the listing itself is wrong.
    if (cut) {
      if (nodes_ < 0) return tooLarge();
      return fail("the group listing is longer than " + std::to_string(nodes_) +
                  " nodes allow");
    }
    groups_ = text;
    state_ = State::kGroups;
    return kNothing;
  }
  if (text.starts_with(kParentsHeading)) return readParents(text, cut);
  // Only these two lines are errors between a group listing and its parents; unknown text there is
  // ignored.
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

SessionParser::Event SessionParser::tooLarge() {
  state_ = State::kStopped;
  return kTooLarge;
}

// A construction line starts a session afresh.
SessionParser::Event SessionParser::readConstruction(std::string_view text) {
  text.remove_prefix(transcript::kCreating.size());
  // Keeps the start of the number, so that its length can be found from what takeNumber leaves:
  // for "5000000000" the sizes differ by 10, and those 10 characters are shown. A number of 30
  // characters is shown as its first 20 and "...".
  const std::string_view digits = text;
  std::int64_t count;
  if (!takeNumber(text, count) || !text.starts_with(transcript::kNodes))
    return kNothing;
  if (count < 0 || count > INT_MAX) {
    std::string shown(digits.substr(0, digits.size() - text.size()));
    if (shown.size() > 24) shown = shown.substr(0, 20) + "...";
    return fail("the construction line creates " + shown +
                " nodes, not a count from 0 to " + std::to_string(INT_MAX));
  }
  ++session_;
  turn_ = 0;
  // Set before the limit is checked, so that nodes() can tell the caller how large a refused
  // session is.
  nodes_ = static_cast<int>(count);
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
  // Entries are counted only when no construction line gave a number; otherwise that number has
  // already passed the limit.
  if (cut || (nodes_ < 0 && countEntries(text) > maxNodes_)) {
    if (nodes_ < 0) return tooLarge();
    return fail("the parent listing is longer than " + std::to_string(nodes_) +
                " nodes allow");
  }
  // Without a group listing just before, groups_ still holds an earlier turn's line, which must
  // not be checked against these parents.
  if (state_ != State::kGroups) groups_.clear();
  // Filled apart from forest_, so a listing that fails leaves the last good forest in place.
  Forest next;
  const std::string problem = readListings(groups_, text, nodes_, next);
  if (!problem.empty()) return fail(problem);
  if (session_ == 0) ++session_;  // a transcript without its start
  // Must come before the move below, while forest_ is still the previous listing.
  changes_ = changesBetween(forest_, next);
  nodes_ = next.nodes();
  forest_ = std::move(next);
  parents_ = text;
  ++turn_;
  state_ = State::kListed;
  return kListing;
}

SessionParser::Event SessionParser::readPair(std::string_view text) {
  // A pair needs a listed forest to act on. A repeated one in the same turn is accepted and
  // replaces the first.
  if (state_ != State::kListed && state_ != State::kPaired) return kNothing;
  text.remove_prefix(transcript::kUnifying.size());
  std::int64_t a, b;
  if (!takeNumber(text, a) || !text.starts_with(transcript::kWith))
    return kNothing;
  text.remove_prefix(transcript::kWith.size());
  if (!takeNumber(text, b) || !text.starts_with(transcript::kEllipsis))
    return kNothing;
  // Tested on the 64-bit values, before they are narrowed to int. With 8 nodes, 7 passes and 8
  // fails.
  if (a < 0 || b < 0 || a >= nodes_ || b >= nodes_)
    return fail("the pair " + std::to_string(a) + " with " + std::to_string(b) +
                " names a node outside 0 to " + std::to_string(nodes_ - 1));
  pairFirst_ = static_cast<int>(a);
  pairSecond_ = static_cast<int>(b);
  state_ = State::kPaired;
  return kPair;
}

// The closing line follows the last turn, whose result no listing shows. A
// session of one node has no turn: its one node is the final forest.
SessionParser::Event SessionParser::readClosing() {
  switch (state_) {
    case State::kCreated: {
      if (nodes_ == 0) {
        state_ = State::kFinished;
        return kNothing;
      }
      // Nodes that no turn has merged are their own roots.
      Forest alone;
      alone.parent.resize(static_cast<std::size_t>(nodes_));
      std::iota(alone.parent.begin(), alone.parent.end(), 0);
      alone.size.assign(static_cast<std::size_t>(nodes_), 1);
      return finish(std::move(alone));
    }
    case State::kListed:
      return finish(forest_);
    // The forest after the last turn is computed by replaying its steps on the last listing.
    case State::kPaired:
      return finish(stepsOfTurn(forest_, pairFirst_, pairSecond_).back().after);
    default:
      return kNothing;
  }
}

// Accepts last as the final forest only if it is a single group. A session of two nodes closed
// before any listing fails here, with two groups.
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
