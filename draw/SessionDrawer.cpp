#include "SessionDrawer.h"

#include <algorithm>
#include <iostream>

#include "TextDrawing.h"
#include "Transcript.h"

namespace {

std::string groupsText(int groups) {
  return std::to_string(groups) + (groups == 1 ? " group" : " groups");
}

}  // namespace

SessionDrawer::SessionDrawer(const DrawOptions& options,
                             const std::string& inputName)
    : options_(options),
      inputName_(inputName),
      parser_(options.maxNodes),
      limit_(1024 + 24 * static_cast<std::size_t>(options.maxNodes)) {}

void SessionDrawer::addToLine(std::string_view bytes) {
  const std::size_t room = limit_ - std::min(limit_, line_.size());
  if (bytes.size() > room) overlong_ = true;
  line_.append(bytes.substr(0, room));
}

std::string SessionDrawer::endLine() {
  // A parents listing cut at the limit, with no construction line to give
  // the count, has more nodes than the limit allows.
  const bool cutListing =
      overlong_ && parser_.nodes() < 0 &&
      line_.find(transcript::kParentsHeading) != std::string::npos;
  const SessionParser::Event event = stopped()    ? SessionParser::kNothing
                                     : cutListing ? SessionParser::kTooLarge
                                                  : parser_.readLine(line_);
  line_.clear();
  overlong_ = false;
  const Forest& forest = parser_.forest();
  switch (event) {
    case SessionParser::kNothing:
      return {};
    case SessionParser::kTooLarge:
      std::cerr << "unionfind-draw: " << inputName_ << ": the session has "
                << (parser_.nodes() > 0 ? std::to_string(parser_.nodes())
                                        : "more")
                << " nodes, more than --max-nodes allows (" << options_.maxNodes
                << "); nothing is drawn\n";
      tooLarge_ = true;
      return {};
    case SessionParser::kError:
      std::cerr << "unionfind-draw: " << inputName_ << ": " << parser_.error()
                << '\n';
      failed_ = true;
      return {};
    case SessionParser::kListing:
      if (options_.html) {
        pictures_.push_back({.forest = forest,
                             .changes = parser_.changes(),
                             .groupsLine = parser_.groupsLine(),
                             .parentsLine = parser_.parentsLine()});
      }
      return drawText("turn " + std::to_string(parser_.turn()) + ": " +
                          groupsText(forest.groups()),
                      forest, parser_.changes(), options_.colour);
    case SessionParser::kPair:
      if (options_.html) {
        pictures_.back().hasPair = true;
        pictures_.back().first = parser_.pairFirst();
        pictures_.back().second = parser_.pairSecond();
      }
      return {};
    case SessionParser::kFinal:
      if (options_.html) {
        pictures_.push_back(
            {.forest = forest,
             .changes = parser_.changes(),
             .isFinal = true,
             .groupsLine = {},  // no listing shows the final forest
             .parentsLine = {}});
      }
      return drawText("final forest: " + groupsText(forest.groups()), forest,
                      parser_.changes(), options_.colour);
  }
  return {};
}
