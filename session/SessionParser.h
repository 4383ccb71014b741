// SPDX-License-Identifier: MIT
// SessionParser: follows a transcript line by line, as a small state
// machine, and keeps the forest of every listing, the pair each turn
// unifies, and the final forest that the closing line implies. It reads each
// line as MarkedLine keeps it: from the last of the dialogue's own texts on.
//
// Every marked line must be one the dialogue could print next; the states
// say which those are (any other line changes nothing):
//
//   kIdle      no session yet: a construction line or a listing starts one,
//              and nothing else counts, for a transcript may start anywhere
//   kCreated   a construction line: the group listing of the first turn
//              follows, whose parent listing must show every node a root
//   kGroups    a group listing waits for its parent listing
//   kListed    a turn's listings: a prompt for the session's own range
//              follows, then the pair, or the closing line
//   kPaired    the turn's pair: in a traced session its trace lines, each
//              the one the turn replayed with the class prints next, then
//              the next group listing or the closing line
//   kFinished  the closing line: only a construction line may follow
//   kStopped   a contradiction, or a session too large: nothing counts
//
// A session is traced when its first turn has trace lines; then every turn
// must have all of them. A prompt that ends its line was left unanswered,
// as when the input ends: only the pair or a new session may follow it,
// or, after a line of other text (an answer typed at a terminal), the
// prompt again. A construction line in any
// state but kStopped starts a new session, whose turns count from 1 again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Forest.h"
#include "TurnSteps.h"
#include "TurnTrace.h"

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
  // MarkedLine's limit cut it short, and blank whether the whole line held
  // only white space (where text is empty, the line may still hold an
  // answer typed at a terminal).
  Event readLine(std::string_view text, bool cut = false, bool blank = true);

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
  // The kinds of marked line, besides the construction line.
  enum class Line {
    kOther,
    kGroups,
    kParents,
    kPrompt,
    kPair,
    kClosing,
    kTrace
  };
  static Line lineOf(std::string_view text);
  std::string outOfPlace(Line line) const;
  Event readEvent(std::string_view text, bool cut, bool blank);
  Event readConstruction(std::string_view text);
  Event readMarked(std::string_view text, bool cut);
  Event failTooLong(Line line);
  Event readGroups(std::string_view text);
  Event readParents(std::string_view text);
  Event readPrompt(std::string_view text, bool cut);
  Event readTrace(const TraceLine& line);
  Event endTurnTrace();
  Event readPair(std::string_view text);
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
  enum class Tracing { kUnknown, kTraced, kUntraced };
  Tracing tracing_ = Tracing::kUnknown;
  TurnTrace trace_;
  std::int64_t unansweredPrompt_ = 0;  // the line of one, or 0
  bool answerTyped_ = false;           // a line of other text since it
  std::string groups_;
  std::string parents_;
  std::string error_;
};
