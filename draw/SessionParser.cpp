#include "SessionParser.h"

#include <charconv>

#include "Transcript.h"

namespace {

// Reads a decimal int at the start of text and drops it from text.
bool takeNumber(std::string_view& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
  return true;
}

// The text of line from needle on, or empty if needle is not in it.
std::string_view from(std::string_view line, std::string_view needle) {
  const std::size_t at = line.find(needle);
  return at == std::string_view::npos ? std::string_view() : line.substr(at);
}

}  // namespace

SessionParser::Event SessionParser::readLine(std::string_view line) {
  ++lineNumber_;
  if (stopped_) return kNothing;
  if (line.ends_with('\r')) line.remove_suffix(1);
  using namespace transcript;
  if (auto text = from(line, kCreating); !text.empty())
    return readConstruction(text);
  if (finished_) return kNothing;
  if (auto text = from(line, kParentsHeading); !text.empty())
    return readParents(text);
  if (auto text = from(line, kGroupsHeading); !text.empty()) {
    pendingGroups_ = text;
    return kNothing;
  }
  if (auto text = from(line, kUnifying); !text.empty()) return readPair(text);
  if (line.find(kClosing) != std::string_view::npos) return readClosing();
  return kNothing;
}

SessionParser::Event SessionParser::fail(const std::string& reason) {
  stopped_ = true;
  error_ = "line " + std::to_string(lineNumber_) + ": " + reason;
  return kError;
}

// A construction line starts a session afresh.
SessionParser::Event SessionParser::readConstruction(std::string_view text) {
  text.remove_prefix(transcript::kCreating.size());
  int count;
  if (!takeNumber(text, count) || !text.starts_with(transcript::kNodes))
    return kNothing;
  const long lineNumber = lineNumber_;
  *this = SessionParser(maxNodes_);
  lineNumber_ = lineNumber;
  nodes_ = count;
  if (count > maxNodes_) {
    stopped_ = true;
    return kTooLarge;
  }
  return kNothing;
}

SessionParser::Event SessionParser::readParents(std::string_view text) {
  if (nodes_ < 0 && countEntries(text) > maxNodes_) {
    stopped_ = true;
    return kTooLarge;
  }
  Forest next;
  const std::string problem = readListings(pendingGroups_, text, nodes_, next);
  if (!problem.empty()) return fail(problem);
  nodes_ = next.nodes();
  changes_ = hasForest_ ? changesBetween(forest_, next)
                        : std::vector<Change>(next.parent.size());
  forest_ = std::move(next);
  hasForest_ = true;
  ++turn_;
  hasPair_ = false;
  groups_ = pendingGroups_;
  parents_ = text;
  pendingGroups_.clear();
  return kListing;
}

SessionParser::Event SessionParser::readPair(std::string_view text) {
  text.remove_prefix(transcript::kUnifying.size());
  int a, b;
  if (!takeNumber(text, a) || !text.starts_with(transcript::kWith))
    return kNothing;
  text.remove_prefix(transcript::kWith.size());
  if (!takeNumber(text, b) || !text.starts_with(transcript::kEllipsis))
    return kNothing;
  if (!hasForest_ || a < 0 || b < 0 || a >= nodes_ || b >= nodes_)
    return kNothing;
  hasPair_ = true;
  pairFirst_ = a;
  pairSecond_ = b;
  return kPair;
}

// The closing line follows the last turn, whose result no listing shows. A
// session of one node has no turn: its one node is the final forest.
SessionParser::Event SessionParser::readClosing() {
  if (hasForest_ && hasPair_) {
    Forest last = playTurn(forest_, pairFirst_, pairSecond_);
    changes_ = changesBetween(forest_, last);
    forest_ = std::move(last);
  } else if (!hasForest_ && nodes_ == 1) {
    forest_ = Forest{{0}, {1}};
    changes_.assign(1, Change::kNone);
  } else if (!hasForest_) {
    return kNothing;
  }
  finished_ = true;
  return kFinal;
}
