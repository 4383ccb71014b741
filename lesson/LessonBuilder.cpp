// SPDX-License-Identifier: MIT
#include "LessonBuilder.h"

#include <utility>

#include "TurnSteps.h"

// Feeds each finished transcript line to the parser and turns the resulting event into a text
// drawing, a page section or a stop. A page section waits in pending_ until the next one is made
// or the input ends, because its markup takes the id of the section after it, and its pair, rules
// and costs come later than its listing. Once the state leaves kDrawing it never returns there,
// and later lines are not parsed.
LessonBuilder::LessonBuilder(const DrawOptions& options)
    : options_(options),
      parser_(options.maxNodes),
      line_(lineLimit(options.maxNodes)),
      page_(options.maxPageBytes, options.variants, options.furnishings),
      costs_({.variants = options.page && options.variants,
              .pairs = options.keepsPairs}) {}

// Dropping the pending section means that nothing more reaches the page sinks after a stop.
void LessonBuilder::stop(State state) {
  state_ = state;
  pending_.reset();
}

// An earlier reason for stopping is kept.
void LessonBuilder::giveUp() {
  if (drawing()) stop(State::kOutOfMemory);
}

void LessonBuilder::writePending(const std::string& next, PageSinks* page) {
  if (!pending_ || page == nullptr) return;
  std::string section;
  if (!page_.add(*pending_, next, section)) return stop(State::kPageFull);
  page->contents.write(page_.takeContents());
  page->sections.write(section);
  pending_.reset();
}

// The new section is made first because the one before it needs its id: the listing of turn 2
// writes turn 1 with turn 2's id as next, then turn 2 waits. Writing may stop the builder, hence
// the second check.
void LessonBuilder::keepSection(bool isFinal, PageSinks* page) {
  if (!options_.page) return;
  PageSection section = PageSection::of(parser_, isFinal);
  writePending(PageWriter::sectionId(section), page);
  if (drawing()) pending_ = std::move(section);
}

void LessonBuilder::readPair() {
  const std::vector<Step>& steps = parser_.steps();
  const Pair pair{parser_.pairFirst(), parser_.pairSecond()};
  if (options_.text) texts_.pair(pair.first, pair.second, steps);
  if (!options_.page) return;
  costs_.addTurn(parser_.forest().nodes(), pair.first, pair.second, steps);
  if (costs_.variants()) {
    std::string rules = variantTurns_.afterTurn(*costs_.variants());
    if (pending_) pending_->rules = std::move(rules);
  }
  if (!pending_) return;
  // The turn as listed, which stays on show while the learner is asked.
  const std::string listed = options_.turns ? draftSection() : "";
  // Set only after listed is drawn, so the section handed to the observer lacks this pair and its
  // steps.
  pending_->pair = pair;
  pending_->steps = steps;
  if (options_.turns)
    options_.turns->pairRead({.forest = parser_.forest(),
                              .pair = pair,
                              .turn = pending_->turn,
                              .nodes = pending_->nodes,
                              .steps = steps,
                              .sectionId = PageWriter::sectionId(*pending_),
                              .listedSection = listed});
}

// Returns whether a text drawing follows the line. The flag is reset even after a stop, so
// endInput reads a line only when bytes came after the last newline.
bool LessonBuilder::endLine(PageSinks* page) {
  lineIsEmpty_ = true;
  if (!drawing()) return false;
  const SessionParser::Event event =
      parser_.readLine(line_.text(), line_.cut(), line_.blank());
  line_.clear();
  const Forest& forest = parser_.forest();
  switch (event) {
    case SessionParser::kNothing:
      return false;
    case SessionParser::kSession:
      texts_.forgetPair();
      endSessionCost();
      // Refused before its listings are read: a page too small for even
      // the final forest would otherwise take their memory first.
      if (options_.page && !page_.canHold(parser_.nodes()))
        stop(State::kPageFull);
      return false;
    case SessionParser::kTooLarge:
      stop(State::kTooLarge);
      return false;
    case SessionParser::kError:
      stop(State::kContradiction);
      return false;
    case SessionParser::kListing:
      keepSection(false, page);
      // Reached even if keepSection has just filled the page, so this line still gets its text
      // drawing.
      texts_.forest("turn " + std::to_string(parser_.turn()) + ": " +
                    groupsText(forest.groups()));
      return options_.text;
    case SessionParser::kPair:
      readPair();
      return options_.text;
    case SessionParser::kFinal:
      keepSection(true, page);
      texts_.forest("final forest: " + (forest.nodes() == 0
                                            ? std::string("no nodes")
                                            : groupsText(forest.groups())));
      return options_.text;
  }
  return false;
}

void LessonBuilder::endSessionCost() {
  // A session's last section, its final forest or, for a session cut short
  // without its closing line, its last turn, ends with what the session
  // was given and what it cost.
  if (pending_) pending_->costs = std::move(costs_);
  costs_.clear();
  variantTurns_ = {};
}

// The costs must join the pending section before it is written, with an empty next id because no
// section follows.
bool LessonBuilder::endInput(PageSinks* page) {
  const bool drawingFollows = !lineIsEmpty_ && endLine(page);
  endSessionCost();
  if (drawing()) writePending("", page);
  return drawingFollows;
}

void LessonBuilder::writeDrawing(TextSink& text) {
  texts_.write(parser_.forest(), parser_.changes(),
               {.colour = options_.colour, .ascii = options_.ascii}, text);
}

// Works on a copy because add is not const. A section that no longer fits the page gives an empty
// string, without stopping the builder.
std::string LessonBuilder::draftSection() const {
  if (!pending_) return "";
  PageWriter draft = page_;  // the page's own state stays as it is
  std::string section;
  return draft.add(*pending_, "", section) ? section : "";
}
