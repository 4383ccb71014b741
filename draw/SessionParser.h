// SessionParser: follows a transcript line by line and keeps the forest of
// every listing, the pair each turn unifies, and the final forest that the
// closing line implies. Lines it does not know (prompts, echoed input, text
// from elsewhere) are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Forest.h"

class SessionParser {
 public:
  enum Event {
    kNothing,
    kListing,   // a turn's listings were read: see turn(), forest()
    kPair,      // the current turn's pair was read: see pair()
    kFinal,     // the closing line: forest() is the final forest
    kTooLarge,  // the session has more than maxNodes nodes: nothing is drawn
    kError,     // the listings contradict themselves: see error()
  };

  explicit SessionParser(int maxNodes) : maxNodes_(maxNodes) {}

  // Reads one line (without its newline). After kTooLarge or kError, every
  // later line gives kNothing; after kFinal, only a new construction line
  // (the start of another session) counts.
  Event readLine(std::string_view line);

  int nodes() const { return nodes_; }
  int turn() const { return turn_; }  // the listings read so far
  const Forest& forest() const { return forest_; }
  // How each node's link differs from the listing before.
  const std::vector<Change>& changes() const { return changes_; }
  bool hasPair() const { return hasPair_; }
  int pairFirst() const { return pairFirst_; }
  int pairSecond() const { return pairSecond_; }
  // The current turn's listing lines, as they stand in the transcript.
  const std::string& groupsLine() const { return groups_; }
  const std::string& parentsLine() const { return parents_; }
  // "line N: reason" for kError.
  const std::string& error() const { return error_; }

 private:
  Event readConstruction(std::string_view text);
  Event readParents(std::string_view text);
  Event readPair(std::string_view text);
  Event readClosing();
  Event fail(const std::string& reason);

  int maxNodes_;
  bool stopped_ = false;
  bool finished_ = false;
  long lineNumber_ = 0;
  int nodes_ = -1;  // from the construction line, -1 before it
  int turn_ = 0;
  bool hasForest_ = false;
  Forest forest_;
  std::vector<Change> changes_;
  bool hasPair_ = false;
  int pairFirst_ = 0;
  int pairSecond_ = 0;
  std::string groups_;
  std::string parents_;
  std::string pendingGroups_;  // a groups listing waiting for its parents
  std::string error_;
};
