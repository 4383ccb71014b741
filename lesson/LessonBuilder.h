// SPDX-License-Identifier: MIT
// LessonBuilder: turns a transcript, as its bytes come, into the lesson:
// text drawings (a forest after every listing and the closing line, the
// account of a turn's steps after its pair) and the lesson page's pieces
// (every turn's section, once complete, and its entry in the contents
// list). It does no I/O: what it makes goes to the sinks it is given, and
// why it stopped drawing is in its state. unionfind-draw and the web page
// are front ends over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CostChart.h"
#include "HtmlPage.h"
#include "Limits.h"
#include "MarkedLine.h"
#include "SessionCosts.h"
#include "SessionParser.h"
#include "TextDrawings.h"
#include "TextSink.h"
#include "TurnObserver.h"
#include "Variants.h"

struct DrawOptions {
  bool text = true;   // text drawings beside the transcript
  bool page = false;  // one HTML page
  bool colour = false;
  bool ascii = false;  // text drawings in ASCII, not UTF-8
  // Told of each turn of the page as its pair is read, when not null:
  // whoever asks the learner about it.
  TurnObserver* turns = nullptr;
  bool variants =
      true;  // each session's pairs under the other rules, on the page
  // Every pair of the session kept, for costs().pairs(); otherwise what the
  // builder holds is bounded whatever the number of turns.
  bool keepsPairs = false;
  int maxNodes = kMaxDrawnNodes;
  std::size_t maxPageBytes = kMaxPageBytes;
  // The page's style sheet and script: lessonFurnishings() for a page that
  // stands alone.
  PageFurnishings furnishings;
};

// Where a page's pieces go as they are made: the entries of its contents
// list, which come before the sections on the page, and the sections.
struct PageSinks {
  TextSink& contents;
  TextSink& sections;
};

class LessonBuilder {
 public:
  enum class State {
    kDrawing,
    kTooLarge,       // a session has more than maxNodes nodes: see nodes()
    kContradiction,  // the transcript contradicts itself: see problem()
    kPageFull,       // the page would pass maxPageBytes
    kOutOfMemory,    // giveUp() was called
  };

  explicit LessonBuilder(const DrawOptions& options);

  // Reads bytes of the transcript, a line at a time, and hands the page's
  // pieces to page when the options ask for a page. After each line that a
  // text drawing follows, calls drawingFollows(end), end being the offset in
  // bytes just past that line's newline; writeDrawing() then writes it.
  template <typename DrawingFollows>
  void add(std::string_view bytes, PageSinks* page,
           DrawingFollows&& drawingFollows);
  // Reads the last line, which has no newline, if there is one, and returns
  // whether a text drawing follows it. Then writes the page's last section.
  bool endInput(PageSinks* page);

  // Writes the text drawing due after the line just read.
  void writeDrawing(TextSink& text);

  // The section of the turn that is not yet complete, as it stands: for a
  // page shown while the session runs. Empty when there is none.
  std::string draftSection() const;

  // Counts the changes to draftSection() and costChart(): a front end that
  // shows them draws them again only when it moves. Every event the parser
  // reads may change them, and so may giving up.
  std::uint64_t revision() const {
    return 2 * parser_.events() + (state_ == State::kOutOfMemory ? 1 : 0);
  }

  // What the current session's finds cost so far, as a chart.
  std::string costChart() const { return ::costChart(costs_.cost()); }
  // The current session, from 1, one per construction line.
  std::int64_t session() const { return parser_.session(); }
  // The current session's turns so far: their pairs and costs.
  const SessionCosts& costs() const { return costs_; }

  // Stops drawing after an allocation failed.
  void giveUp();

  State state() const { return state_; }
  bool drawing() const { return state_ == State::kDrawing; }
  // The drawings promised are not all made: the transcript contradicts
  // itself, the page passes its limit, or memory ran out.
  bool failed() const {
    return state_ != State::kDrawing && state_ != State::kTooLarge;
  }
  // The node count of the session too large, -1 when it is not yet known.
  int nodes() const { return parser_.nodes(); }
  // "line N: reason", when the transcript contradicts itself.
  const std::string& problem() const { return parser_.error(); }
  const DrawOptions& options() const { return options_; }
  const PageWriter& page() const { return page_; }

 private:
  bool endLine(PageSinks* page);
  void keepSection(bool isFinal, PageSinks* page);
  void writePending(const std::string& next, PageSinks* page);
  void readPair();
  void endSessionCost();
  void stop(State state);

  DrawOptions options_;
  SessionParser parser_;
  MarkedLine line_;
  bool lineIsEmpty_ = true;
  TextDrawings texts_;  // the one due after the line just read
  PageWriter page_;
  std::optional<PageSection> pending_;  // a turn whose pair may still come
  SessionCosts costs_;                  // of the current session
  VariantTurns variantTurns_;           // what its turns did under other rules
  State state_ = State::kDrawing;
};

template <typename DrawingFollows>
void LessonBuilder::add(std::string_view bytes, PageSinks* page,
                        DrawingFollows&& drawingFollows) {
  if (bytes.empty()) return;
  std::size_t start = 0;
  for (std::size_t newline;
       (newline = bytes.find('\n', start)) != std::string_view::npos;) {
    if (drawing()) line_.add(bytes.substr(start, newline - start));
    lineIsEmpty_ = false;
    start = newline + 1;
    if (endLine(page)) drawingFollows(start);
  }
  if (start == bytes.size()) return;
  lineIsEmpty_ = false;
  if (drawing()) line_.add(bytes.substr(start));
}
