// SPDX-License-Identifier: MIT
// SessionDrawer: turns a transcript's lines into drawings. Each complete
// line goes to the parser. For the text drawing, a listing or the closing
// line gives a drawing of the forest, and a pair the account of its turn's
// steps; for a page, every turn gives a section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "HtmlPage.h"
#include "MarkedLine.h"
#include "Output.h"
#include "SessionParser.h"

struct DrawOptions {
  bool text = true;   // text drawings beside the transcript
  bool page = false;  // one HTML page
  bool colour = false;
  int maxNodes = 64;
  std::size_t maxPageBytes = std::size_t{256} << 20;
};

// Where a page is spooled while the transcript is read: its sections, and
// the entries of its contents list, which come before them on the page.
struct PageSpool {
  Output& body;
  Output& contents;
};

class SessionDrawer {
 public:
  SessionDrawer(const DrawOptions& options, std::string inputName);

  // Adds bytes of the current line, which has no newline yet.
  void addToLine(std::string_view bytes);
  bool lineIsEmpty() const { return lineIsEmpty_; }

  // Reads the current line as complete and starts the next. Returns whether
  // a text drawing belongs after it, which writeDrawing() then writes. For a
  // page, writes the section of the turn before to the spool once it is
  // complete. Reports on std::cerr why drawing stopped, if it did.
  bool endLine(PageSpool* spool = nullptr);
  void writeDrawing(Output& output);
  // Writes the last section of a page.
  void endPage(PageSpool& spool);

  // Stops drawing after an allocation failed, with one note.
  void giveUp();

  // Drawing has stopped: the transcript is too large for the limits, it
  // contradicts itself or passes the page's limit, or memory ran out.
  bool stopped() const { return failed_ || tooLarge_ || gaveUp_; }
  // The drawings promised are not all made: the transcript contradicts
  // itself, the page passes its limit, or memory ran out.
  bool failed() const { return failed_ || gaveUp_; }
  const PageWriter& page() const { return page_; }

 private:
  void keepPicture(bool isFinal, PageSpool* spool);
  void writePending(const std::string& next, PageSpool* spool);
  void pageTooLarge();
  void readPair();

  DrawOptions options_;
  std::string inputName_;
  SessionParser parser_;
  MarkedLine line_;
  bool lineIsEmpty_ = true;
  enum class Drawing { kForest, kAccount } drawing_ = Drawing::kForest;
  std::string heading_;    // of the forest drawing that belongs after the line
  std::string account_;    // of the turn whose pair the line gives
  std::vector<int> pair_;  // the pair just unified, marked in the next drawing
  bool pairMerged_ = false;  // whether that pair's groups were two
  std::string buffer_;       // reused by every text drawing
  PageWriter page_;
  std::optional<Picture> pending_;  // a turn whose pair may still come
  bool failed_ = false;
  bool tooLarge_ = false;
  bool gaveUp_ = false;
};
