// SPDX-License-Identifier: MIT
// The web edition's C++ side: the very dialogue the console programs run,
// reading what the page types through the JavaScript that stands in for
// standard input (web/streams.js), and the drawing of the lesson page,
// called with each piece of standard output as it is written: a forest
// after every listing, the steps of a turn after its Unifying line.
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "Dialogue.h"
#include "HtmlPage.h"
#include "MarkedLine.h"
#include "SessionParser.h"

namespace {

// The largest session the page draws; larger ones play undrawn.
constexpr int kMaxDrawnNodes = 64;

// The most a turn of a session the page runs may print. The page keeps
// every byte and shows the newest; a count whose turns print more is
// refused before the dialogue sees it, so the tab never freezes on it.
constexpr std::uint64_t kMaxTurnBytes = std::uint64_t{64} << 20;

// Sum of the decimal digits of 0 … n-1.
std::uint64_t digitsBelow(std::uint64_t n) {
  std::uint64_t total = n == 0 ? 0 : 1;  // the 0
  for (std::uint64_t low = 1, digits = 1; low < n; low *= 10, ++digits)
    total += (std::min(n, low * 10) - low) * digits;
  return total;
}

// What a turn of n nodes prints at its longest, in its first turn: every
// node a group of its own ("i:1, ") and its own parent ("i:i, "), the two
// headings, and the prompt and the echo of the pair.
std::uint64_t turnBytes(std::uint64_t n) {
  constexpr std::uint64_t kFixed = 256;
  return kFixed + digitsBelow(n) + 4 * n + 2 * digitsBelow(n) + 3 * n;
}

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
          turn_->steps = parser_.steps();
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

// Whether the page refuses a node count from 0 to 2147483647: one whose
// turns would print more than the page holds. Other counts go to the
// dialogue, which answers them as the console does.
EMSCRIPTEN_KEEPALIVE int countRefused(int count) {
  return count >= 0 &&
         turnBytes(static_cast<std::uint64_t>(count)) > kMaxTurnBytes;
}

// The page's limits, which its text shows.
EMSCRIPTEN_KEEPALIVE int drawnNodesLimit() { return kMaxDrawnNodes; }
EMSCRIPTEN_KEEPALIVE int turnMiBLimit() {
  return static_cast<int>(kMaxTurnBytes >> 20);
}
EMSCRIPTEN_KEEPALIVE int largestRunnableCount() {
  std::uint64_t low = 0, high = INT_MAX;  // turnBytes(low) fits
  while (low < high) {
    const std::uint64_t middle = (low + high + 1) / 2;
    if (turnBytes(middle) <= kMaxTurnBytes) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return static_cast<int>(low);
}
EMSCRIPTEN_KEEPALIVE int memoryMiBLimit() { return UNIONFIND_WEB_MEMORY_MIB; }

EMSCRIPTEN_KEEPALIVE const char* pageStyle() { return PageWriter::style(); }
EMSCRIPTEN_KEEPALIVE const char* pageScript() { return PageWriter::script(); }
EMSCRIPTEN_KEEPALIVE const char* pageDefinitions() {
  return PageWriter::definitions();
}
}
