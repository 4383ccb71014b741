// Numbers: the decimal numbers of a transcript, read where they stand.
#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

// Reads a decimal number, with an optional '-', at the start of text and
// drops it from text. A number beyond 64 bits is read as the nearest 64-bit
// value, so that it is out of any range a caller checks. Returns false, with
// text unchanged, when text does not start with one.
inline bool takeNumber(std::string_view& text, std::int64_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (stop == text.data()) return false;
  if (error == std::errc::result_out_of_range) {
    value = text[0] == '-' ? std::numeric_limits<std::int64_t>::min()
                           : std::numeric_limits<std::int64_t>::max();
  }
  text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
  return true;
}
