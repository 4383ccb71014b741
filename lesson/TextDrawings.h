// SPDX-License-Identifier: MIT
// TextDrawings: the text drawing due after the line the lesson builder read
// last: a forest, after a listing or the closing line, with the pair of the
// turn before marked; or the account of a turn's steps, after its pair.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Forest.h"
#include "TextDrawing.h"
#include "TextSink.h"
#include "TurnSteps.h"

class TextDrawings {
 public:
  // A forest is due next, under heading.
  void forest(std::string heading) { due_ = ForestDrawing{std::move(heading)}; }
  // A turn's pair was read: its account is due next, and the pair is
  // marked in the forest that follows.
  void pair(int first, int second, const std::vector<Step>& steps);
  // A new session marks no pair of the last.
  void forgetPair() { marked_.reset(); }

  // Writes the drawing due, of forest when it is a forest, whose links
  // changes tells.
  void write(const Forest& forest, const std::vector<Change>& changes,
             const TextStyle& style, TextSink& text);

 private:
  struct ForestDrawing {
    std::string heading;
  };
  struct Account {
    std::string text;
  };
  // The pair just unified, marked in the next forest drawing.
  struct MarkedPair {
    int first, second;
    bool merged;  // whether its groups were two
  };

  std::variant<ForestDrawing, Account> due_;
  std::optional<MarkedPair> marked_;
  std::string buffer_;  // reused by every drawing
};
