// SPDX-License-Identifier: MIT
// The web edition's C++ side: the very dialogue the console programs run,
// reading what the page types through the JavaScript that stands in for
// standard input (web/streams.js), and the drawing of the lesson page,
// called with each piece of standard output as it is written: a forest
// after every listing, the steps of a turn after its Unifying line.
#include <emscripten.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "Dialogue.h"
#include "HtmlPage.h"
#include "MarkedLine.h"
#include "SessionParser.h"
#include "TurnSteps.h"

namespace {

// The largest session the page draws; larger ones play undrawn.
constexpr int kMaxDrawnNodes = 64;

// Follows standard output line by line, as unionfind-draw does, and keeps
// the HTML that the lines just read add to the page.
class WebDrawer {
 public:
  const std::string& add(std::string_view bytes) {
    html_.clear();
    for (std::size_t newline;
         (newline = bytes.find('\n')) != std::string_view::npos;) {
      line_.add(bytes.substr(0, newline));
      endLine();
      bytes.remove_prefix(newline + 1);
    }
    line_.add(bytes);
    return html_;
  }

 private:
  void endLine() {
    const SessionParser::Event event =
        parser_.readLine(line_.text(), line_.cut());
    line_.clear();
    switch (event) {
      case SessionParser::kListing:
        turn_ = Picture::of(parser_, false);
        html_ += page_.turnSection(*turn_) + "</section>\n";
        page_.takeContents();  // the page shows no contents list
        break;
      case SessionParser::kPair:
        if (turn_) {
          turn_->hasPair = true;
          turn_->first = parser_.pairFirst();
          turn_->second = parser_.pairSecond();
          turn_->steps =
              stepsOfTurn(turn_->forest, turn_->first, turn_->second);
          html_ += page_.stepFigures(*turn_, "");
        }
        break;
      case SessionParser::kFinal:
        html_ += page_.finalSection(Picture::of(parser_, true), "");
        page_.takeContents();
        break;
      case SessionParser::kTooLarge:
        html_ += "<p class=\"note\">Sessions of more than " +
                 std::to_string(kMaxDrawnNodes) + " nodes are not drawn.</p>\n";
        break;
      default:
        break;
    }
  }

  SessionParser parser_{kMaxDrawnNodes};
  MarkedLine line_{1024 + 24 * static_cast<std::size_t>(kMaxDrawnNodes)};
  PageWriter page_{std::size_t{64} << 20};
  std::optional<Picture> turn_;
  std::string html_;
};

WebDrawer drawer;

}  // namespace

extern "C" {

// Runs one session, the traced dialogue when trace is not 0, and returns
// its exit status. Its reads wait for the page without blocking it.
EMSCRIPTEN_KEEPALIVE int runSession(int trace) {
  // Every line ends with a flush. A stdio buffer that holds what a listing
  // hands over at once makes each flush one call of the page's writer
  // rather than three. It can be set only before the first output.
  static char buffer[std::size_t{1} << 16];
  static const bool buffered [[maybe_unused]] =
      std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer) == 0;
  return runDialogue(trace != 0, STDIN_FILENO);
}

// The HTML that bytes of standard output add to the drawings.
EMSCRIPTEN_KEEPALIVE const char* drawOutput(const char* bytes, int length) {
  return drawer.add({bytes, static_cast<std::size_t>(length)}).c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pageStyle() { return PageWriter::style(); }
EMSCRIPTEN_KEEPALIVE const char* pageScript() { return PageWriter::script(); }
EMSCRIPTEN_KEEPALIVE const char* pageDefinitions() {
  return PageWriter::definitions();
}
}
