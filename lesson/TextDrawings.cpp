// SPDX-License-Identifier: MIT
#include "TextDrawings.h"

#include <string_view>

#include "TextDrawing.h"

namespace {

// The account of a turn in three lines, aligned with the drawings: the
// union's two finds, the union, and the check's two finds.
std::string accountOf(const std::vector<Step>& steps) {
  return "  " + describe(steps[0]) + "; " + describe(steps[1]) + "\n  " +
         describe(steps[2]) + "\n  check: " + describe(steps[3]) + "; " +
         describe(steps[4]) + "\n";
}

// The account in ASCII: its one arrow, between the nodes of a path.
std::string inAscii(std::string_view account) {
  constexpr std::string_view kArrow = "\u2192";
  std::string ascii;
  for (std::size_t at; (at = account.find(kArrow)) != std::string_view::npos;) {
    ascii.append(account.substr(0, at)).append("->");
    account.remove_prefix(at + kArrow.size());
  }
  return ascii.append(account);
}

}  // namespace

void TextDrawings::pair(int first, int second, const std::vector<Step>& steps) {
  marked_ = MarkedPair{first, second, steps[2].merge()->merged()};
  due_ = Account{accountOf(steps)};
}

void TextDrawings::write(const Forest& forest,
                         const std::vector<Change>& changes,
                         const TextStyle& style, TextSink& text) {
  if (const Account* account = std::get_if<Account>(&due_)) {
    text.write(style.ascii ? inAscii(account->text) : account->text);
    return;
  }
  std::string heading = std::get<ForestDrawing>(due_).heading;
  std::vector<int> marked;
  if (marked_) {
    heading +=
        " (* marks " + std::to_string(marked_->first) + " and " +
        std::to_string(marked_->second) +
        (marked_->merged ? ", just unified)" : ", already in one group)");
    marked = {marked_->first, marked_->second};
  }
  drawText(heading, forest, changes, marked, style, buffer_, text);
  marked_.reset();
}
