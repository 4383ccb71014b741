// SPDX-License-Identifier: MIT
// Numbers: the decimal numbers of a transcript, read where they stand.
#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// A number as read, and as it was written, for messages to quote.
struct Number {
  std::int64_t value = 0;
  std::string_view written;

  // What a message shows of it: the text as written, its first 20 bytes
  // and "..." when it is longer than 24.
  std::string quoted() const {
    if (written.size() <= 24) return std::string(written);
    return std::string(written.substr(0, 20)) + "...";
  }
};

// Reads a decimal number, with an optional '-', at the start of text and
// drops it from text. A number beyond 64 bits is read as the nearest 64-bit
// value, so that it is out of any range a caller checks. Returns false, with
// text unchanged, when text does not start with one.
inline bool takeNumber(std::string_view& text, Number& number) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number.value);
  if (stop == text.data()) return false;
  if (error == std::errc::result_out_of_range) {
    number.value = text[0] == '-' ? std::numeric_limits<std::int64_t>::min()
                                  : std::numeric_limits<std::int64_t>::max();
  }
  const auto length = static_cast<std::size_t>(stop - text.data());
  number.written = text.substr(0, length);
  text.remove_prefix(length);
  return true;
}
