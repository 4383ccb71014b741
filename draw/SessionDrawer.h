// SessionDrawer: turns a transcript's lines into drawings. Each complete line
// goes to the parser; a listing or the closing line gives a text drawing,
// and for a page every turn's picture is kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "HtmlPage.h"
#include "SessionParser.h"

struct DrawOptions {
  bool html = false;
  bool colour = false;
  int maxNodes = 64;
};

class SessionDrawer {
 public:
  SessionDrawer(const DrawOptions& options, const std::string& inputName);

  // Adds bytes of the current line, which has no newline yet. A line longer
  // than any listing of maxNodes nodes is kept only in part: there is nothing
  // in it to draw.
  void addToLine(std::string_view bytes);
  bool lineIsEmpty() const { return line_.empty() && !overlong_; }

  // Reads the current line as complete and starts the next; returns a text
  // drawing to add after it, if any. Reports on std::cerr why drawing
  // stopped, if it did.
  std::string endLine();

  // Drawing has stopped: the session is too large or contradicts itself.
  bool stopped() const { return failed_ || tooLarge_; }
  bool failed() const { return failed_; }  // it contradicts itself
  bool tooLarge() const { return tooLarge_; }
  // A page's pictures; a filter keeps none, since it may run for ever.
  const std::vector<Picture>& pictures() const { return pictures_; }
  int nodes() const { return parser_.nodes(); }

 private:
  const DrawOptions& options_;
  const std::string& inputName_;
  SessionParser parser_;
  std::size_t limit_;
  std::string line_;
  bool overlong_ = false;
  std::vector<Picture> pictures_;
  bool failed_ = false;
  bool tooLarge_ = false;
};
