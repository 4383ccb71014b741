// SPDX-License-Identifier: MIT
// MarkedLine: of a line of any length, keeps only what unionfind-draw reads:
// the text from the last of the dialogue's own texts that start a line's
// meaning (the construction line, a listing heading, the node prompt,
// "Unifying ", the closing line, a trace line) to the end of the
// line, where a pair's echo right after its prompt keeps the prompt. Prompts
// before that, however many a run of rejected answers puts there, are
// dropped as they arrive, so memory stays within a fixed limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes a blank line holds: white space, as the dialogue reads it.
inline constexpr std::string_view kWhiteSpace = " \t\r\v\f";

class MarkedLine {
 public:
  // Keeps at most limit bytes from the marker on.
  explicit MarkedLine(std::size_t limit) : limit_(limit) {}

  // Adds the next bytes of the line, which hold no newline.
  void add(std::string_view bytes);
  // The kept text, empty when the line has no marker so far.
  std::string_view text() const { return text_; }
  // Whether the text went on beyond the limit.
  bool cut() const { return cut_; }
  // Whether the line so far holds nothing but white space.
  bool blank() const { return blank_; }
  // Starts the next line.
  void clear();

 private:
  void keep(std::string_view from);
  void append(std::string_view more);
  std::size_t straddlingMarker(std::string_view bytes) const;
  bool keepPromptOf(std::string_view bytes, std::size_t at);
  bool keptPromptBefore(std::size_t pending) const;

  std::size_t limit_;
  std::string text_;
  std::string tail_;  // the line's last bytes, in which a marker may begin
  bool cut_ = false;
  bool blank_ = true;
};
