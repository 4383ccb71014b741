#include "SessionDrawer.h"

#include <iostream>
#include <utility>

#include "Report.h"
#include "TextDrawing.h"

namespace {

std::string groupsText(int groups) {
  return std::to_string(groups) + (groups == 1 ? " group" : " groups");
}

}  // namespace

SessionDrawer::SessionDrawer(const DrawOptions& options, std::string inputName)
    : options_(options),
      inputName_(std::move(inputName)),
      parser_(options.maxNodes),
      // The longest listing of maxNodes nodes, and room for a prompt.
      line_(1024 + 24 * static_cast<std::size_t>(options.maxNodes)),
      page_(options.maxPageBytes) {}

void SessionDrawer::addToLine(std::string_view bytes) {
  if (bytes.empty()) return;
  lineIsEmpty_ = false;
  if (!stopped()) line_.add(bytes);
}

void SessionDrawer::giveUp() {
  if (stopped()) return;
  gaveUp_ = true;
  pending_.reset();
  // Memory has run out: this note is written without allocating.
  std::cerr << "unionfind-draw: " << inputName_
            << ": out of memory; the rest passes through undrawn\n";
}

void SessionDrawer::writePending(Output* pageBody) {
  if (!pending_ || pageBody == nullptr) return;
  if (!page_.add(*pending_, *pageBody)) {
    report(inputName_ + ": the page would pass " +
           std::to_string(options_.maxPageBytes >> 20) +
           " MiB; --max-page-size raises the limit");
    failed_ = true;
  }
  pending_.reset();
}

void SessionDrawer::keepPicture(bool isFinal, Output* pageBody) {
  writePending(pageBody);
  if (!options_.html || stopped()) return;
  pending_ = Picture{.session = parser_.session(),
                     .nodes = parser_.nodes(),
                     .turn = parser_.turn() + (isFinal ? 1 : 0),
                     .forest = parser_.forest(),
                     .changes = parser_.changes(),
                     .isFinal = isFinal,
                     .groupsLine = isFinal ? "" : parser_.groupsLine(),
                     .parentsLine = isFinal ? "" : parser_.parentsLine()};
}

bool SessionDrawer::endLine(Output* pageBody) {
  const bool empty = lineIsEmpty_;
  lineIsEmpty_ = true;
  if (stopped()) return false;
  const SessionParser::Event event =
      empty ? parser_.readLine({}) : parser_.readLine(line_.text(), line_.cut());
  line_.clear();
  const Forest& forest = parser_.forest();
  switch (event) {
    case SessionParser::kNothing:
    case SessionParser::kSession:
      return false;
    case SessionParser::kTooLarge:
      report(inputName_ + ": the session has " +
             (parser_.nodes() >= 0
                  ? std::to_string(parser_.nodes()) + " nodes, more"
                  : std::string("more nodes")) +
             " than --max-nodes allows (" + std::to_string(options_.maxNodes) +
             "); nothing is drawn");
      tooLarge_ = true;
      pending_.reset();
      return false;
    case SessionParser::kError:
      report(inputName_ + ": " + parser_.error());
      failed_ = true;
      pending_.reset();
      return false;
    case SessionParser::kListing:
      keepPicture(false, pageBody);
      heading_ = "turn " + std::to_string(parser_.turn()) + ": " +
                 groupsText(forest.groups());
      return !options_.html;
    case SessionParser::kPair:
      if (pending_) {
        pending_->hasPair = true;
        pending_->first = parser_.pairFirst();
        pending_->second = parser_.pairSecond();
      }
      return false;
    case SessionParser::kFinal:
      keepPicture(true, pageBody);
      heading_ = "final forest: " + groupsText(forest.groups());
      return !options_.html;
  }
  return false;
}

void SessionDrawer::drawText(Output& output) {
  ::drawText(heading_, parser_.forest(), parser_.changes(), options_.colour,
             buffer_, output);
}

void SessionDrawer::endPage(Output& pageBody) {
  if (!stopped()) writePending(&pageBody);
}
