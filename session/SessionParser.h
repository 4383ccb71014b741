// SPDX-License-Identifier: MIT
// SessionParser: follows a transcript line by line, as a small state
// machine, and keeps the forest of every listing, the pair each turn
// unifies, and the final forest that the closing line implies. It reads each
// line as MarkedLine keeps it: from the last of the dialogue's own texts on.
//
// The states, and the lines that move between them (any other line, and any
// line a state does not name, changes nothing):
//
//   kIdle      no session yet: a construction line or a listing starts one
//   kCreated   a construction line: the listings of the first turn follow,
//              and must show every node a root
//   kGroups    a group listing waits for its parent listing; any other
//              marked line is a contradiction
//   kListed    a turn's listings: its pair follows, or the closing line;
//              another listing is a contradiction, and so is a prompt
//              whose range is not the session's
//   kPaired    the turn's pair: the next listings follow, or the closing
//              line; another pair is a contradiction, and so is a trace
//              line whose union is not the turn's
//   kFinished  the closing line: only a construction line counts; a
//              listing or a pair is a contradiction
//   kStopped   a contradiction, or a session too large: nothing counts
//
// A construction line in any state but kStopped starts a new session, whose
// turns count from 1 again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Forest.h"
#include "TurnSteps.h"

class SessionParser {
 public:
  enum class State {
    kIdle,
    kCreated,
    kGroups,
    kListed,
    kPaired,
    kFinished,
    kStopped
  };
  enum Event {
    kNothing,
    kSession,   // a construction line started a session: see nodes()
    kListing,   // a turn's listings were read: see turn(), forest()
    kPair,      // the current turn's pair was read: see pairFirst()
    kFinal,     // the closing line: forest() is the final forest
    kTooLarge,  // the session has more than maxNodes nodes: nothing is drawn
    kError,     // the transcript contradicts itself: see error()
  };

  explicit SessionParser(int maxNodes) : maxNodes_(maxNodes) {}

  // Reads one line: text is what MarkedLine kept of it, cut says whether
  // MarkedLine's limit cut it short.
  Event readLine(std::string_view text, bool cut = false);

  State state() const { return state_; }
  // The events read so far, kNothing aside.
  std::uint64_t events() const { return events_; }
  int nodes() const { return nodes_; }  // -1 before a count is known
  std::int64_t session() const { return session_; }  // from 1
  std::int64_t turn() const { return turn_; }  // the session's listings so far
  const Forest& forest() const { return forest_; }
  // How each node's link differs from the session's listing before.
  const std::vector<Change>& changes() const { return changes_; }
  int pairFirst() const { return pairFirst_; }
  int pairSecond() const { return pairSecond_; }
  // The steps of the turn that pair unifies, replayed with the class on the
  // turn's forest: what the turn's drawings show, and what its next listing
  // and the closing line are checked against. Empty until the pair is read.
  const std::vector<Step>& steps() const { return steps_; }
  // The current turn's listing lines, as they stand in the transcript.
  const std::string& groupsLine() const { return groups_; }
  const std::string& parentsLine() const { return parents_; }
  // "line N: reason" for kError.
  const std::string& error() const { return error_; }

 private:
  Event readConstruction(std::string_view text);
  Event failTurnless();
  Event readParents(std::string_view text, bool cut);
  Event readPrompt(std::string_view& text);
  Event readTrace(std::string_view text);
  Event readPair(std::string_view text);
  Event readEvent(std::string_view text, bool cut);
  Event readClosing();
  Event finish(Forest last);
  Event fail(const std::string& reason);
  Event tooLarge();

  int maxNodes_;
  State state_ = State::kIdle;
  std::int64_t lineNumber_ = 0;
  std::uint64_t events_ = 0;
  std::int64_t session_ = 0;
  std::int64_t turn_ = 0;
  int nodes_ = -1;
  Forest forest_;
  std::vector<Change> changes_;
  std::vector<Step> steps_;
  int pairFirst_ = 0;
  int pairSecond_ = 0;
  std::string groups_;
  std::string parents_;
  std::string error_;
};
