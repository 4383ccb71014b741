// SPDX-License-Identifier: MIT
#include "SessionDrawer.h"

#include <iostream>
#include <utility>

#include "Report.h"
#include "TextDrawing.h"
#include "TurnSteps.h"

namespace {

// The account of a turn in three lines, aligned with the drawings: the
// union's two finds, the union, and the check's two finds.
std::string accountOf(const std::vector<Step>& steps) {
  // Needs at least five steps, in the order finds, union, check, since the indexes are not
  // checked.
  return "  " + describe(steps[0]) + "; " + describe(steps[1]) + "\n  " +
         describe(steps[2]) + "\n  check: " + describe(steps[3]) + "; " +
         describe(steps[4]) + "\n";
}

}  // namespace

// With the default limit of 64 nodes, line_ is given 1024 + 24 * 64 = 2560.
SessionDrawer::SessionDrawer(const DrawOptions& options, std::string inputName)
    : options_(options),
      inputName_(std::move(inputName)),
      parser_(options.maxNodes),
      // The longest listing of maxNodes nodes, and room for a prompt.
      line_(1024 + 24 * static_cast<std::size_t>(options.maxNodes)),
      page_(options.maxPageBytes) {}

void SessionDrawer::addToLine(std::string_view bytes) {
  if (bytes.empty()) return;
  // Set even after drawing has stopped, because it describes the transcript's line, which still
  // passes through, and not what line_ holds. Once stopped, line_ no longer grows.
  lineIsEmpty_ = false;
  if (!stopped()) line_.add(bytes);
}

void SessionDrawer::giveUp() {
  // A stop that was already reported gets no second note.
  if (stopped()) return;
  gaveUp_ = true;
  pending_.reset();
  // Memory has run out: this note is written without allocating.
  std::cerr << kMessagePrefix << inputName_
            << ": out of memory; the rest passes through undrawn\n";
}

void SessionDrawer::pageTooLarge() {
  report(inputName_ + ": the page would pass " +
         std::to_string(options_.maxPageBytes >> 20) +
         " MiB; --max-page-size raises the limit");
  // Makes stopped() true, so that no later turn is kept, and failed() true, so that the owner
  // learns a promised drawing is missing.
  failed_ = true;
  pending_.reset();
}

// Writes the turn held back, now that the id of the section after it is known. Without a held turn
// or a spool it does nothing. The section reaches the spool only if page_ accepts it; a refusal
// stops drawing and drops it.
void SessionDrawer::writePending(const std::string& next, PageSpool* spool) {
  if (!pending_ || spool == nullptr) return;
  std::string section;
  if (!page_.add(*pending_, next, section)) return pageTooLarge();
  spool->contents.write(page_.takeContents());
  spool->body.write(section);
  pending_.reset();
}

// Runs one turn behind: the listing of turn 3 writes the section of turn 2 and leaves turn 3
// pending, to be completed by its pair. The new picture is made first because its id goes into the
// section before it.
void SessionDrawer::keepPicture(bool isFinal, PageSpool* spool) {
  if (!options_.page) return;
  Picture picture = Picture::of(parser_, isFinal);
  writePending(PageWriter::sectionId(picture), spool);
  // Writing the earlier section may have passed the page limit, and then nothing more may be kept.
  if (!stopped()) pending_ = std::move(picture);
}

void SessionDrawer::readPair() {
  const int a = parser_.pairFirst(), b = parser_.pairSecond();
  pair_ = {a, b};
  const std::vector<Step>& steps = parser_.steps();
  // Any other kind of third step means that the two nodes already shared a group.
  pairMerged_ = steps[2].kind == Step::Kind::kUnion;
  if (options_.text) account_ = accountOf(steps);
  // The pending picture is that of the listing just before this pair. If a turn gives a second
  // pair line, its values replace the first.
  if (pending_) {
    pending_->hasPair = true;
    pending_->first = a;
    pending_->second = b;
    pending_->steps = steps;
  }
}

bool SessionDrawer::endLine(PageSpool* spool) {
  lineIsEmpty_ = true;
  if (stopped()) return false;
  const SessionParser::Event event =
      parser_.readLine(line_.text(), line_.cut());
  // Cleared only after the parser has read the text, and before any case can return, so the next
  // line starts empty.
  line_.clear();
  const Forest& forest = parser_.forest();
  switch (event) {
    case SessionParser::kNothing:
      return false;
    case SessionParser::kSession:
      // A pair left from an earlier session must not be marked in this one's first drawing. The
      // earlier session's last picture stays pending, and the next picture or endPage() writes it.
      pair_.clear();
      // Refused before its listings are read: a page too small for even
      // the final forest would otherwise take their memory first.
      if (options_.page && !page_.canHold(parser_.nodes())) pageTooLarge();
      return false;
    case SessionParser::kTooLarge:
      report(inputName_ + ": the session has " +
             (parser_.nodes() >= 0
                  ? std::to_string(parser_.nodes()) + " nodes, more"
                  : std::string("more nodes")) +
             " than --max-nodes allows (" + std::to_string(options_.maxNodes) +
             "); nothing is drawn");
      // Kept apart from failed_: stopped() becomes true but failed() does not, as passing a large
      // session through undrawn is an accepted outcome.
      tooLarge_ = true;
      pending_.reset();
      return false;
    case SessionParser::kError:
      report(inputName_ + ": " + parser_.error());
      failed_ = true;
      pending_.reset();
      return false;
    case SessionParser::kListing:
      // Even if this stops the page, the text drawing of the same listing is still returned for
      // writing.
      keepPicture(false, spool);
      heading_ = "turn " + std::to_string(parser_.turn()) + ": " +
                 groupsText(forest.groups());
      drawing_ = Drawing::kForest;
      return options_.text;
    case SessionParser::kPair:
      readPair();
      drawing_ = Drawing::kAccount;
      return options_.text;
    case SessionParser::kFinal:
      keepPicture(true, spool);
      heading_ = "final forest: " + (forest.nodes() == 0
                                         ? std::string("no nodes")
                                         : groupsText(forest.groups()));
      drawing_ = Drawing::kForest;
      return options_.text;
  }
  return false;
}

void SessionDrawer::writeDrawing(Output& output) {
  // Returns with pair_ intact, since the marks belong in the forest drawing that follows.
  if (drawing_ == Drawing::kAccount) {
    output.write(account_);
    return;
  }
  std::string heading = heading_;
  // The pair read in turn 1 is marked in the drawing of turn 2, the first to show its result.
  // After that drawing pair_ is emptied, so a listing with no pair before it has no marks.
  if (!pair_.empty()) {
    heading += " (* marks " + std::to_string(pair_[0]) + " and " +
               std::to_string(pair_[1]) +
               (pairMerged_ ? ", just unified)" : ", already in one group)");
  }
  drawText(heading, parser_.forest(), parser_.changes(), pair_, options_.colour,
           buffer_, output);
  pair_.clear();
}

void SessionDrawer::endPage(PageSpool& spool) {
  // No section follows the last one, hence the empty id.
  if (!stopped()) writePending("", &spool);
}
