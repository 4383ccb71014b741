// SPDX-License-Identifier: MIT
#include "TextWidth.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Range = std::pair<char32_t, char32_t>;

// Measures and cuts UTF-8 text one character at a time. Both public functions step through the
// text with takeCharacter, which uses up at least one byte of non-empty text, so their loops end
// on malformed input too. displayWidth then looks each code up in the two range tables, combining
// marks first; a code in neither takes one column.
constexpr std::array<Range, 6> kCombining{{{0x0300, 0x036f},
                                           {0x1ab0, 0x1aff},
                                           {0x1dc0, 0x1dff},
                                           {0x20d0, 0x20ff},
                                           {0xfe00, 0xfe0f},
                                           {0xfe20, 0xfe2f}}};

constexpr std::array<Range, 15> kWide{{{0x1100, 0x115f},
                                       {0x2e80, 0x303e},
                                       {0x3041, 0x33ff},
                                       {0x3400, 0x4dbf},
                                       {0x4e00, 0x9fff},
                                       {0xa000, 0xa4cf},
                                       {0xac00, 0xd7a3},
                                       {0xf900, 0xfaff},
                                       {0xfe30, 0xfe4f},
                                       {0xff00, 0xff60},
                                       {0xffe0, 0xffe6},
                                       {0x1f300, 0x1f64f},
                                       {0x1f900, 0x1f9ff},
                                       {0x20000, 0x2fffd},
                                       {0x30000, 0x3fffd}}};

template <std::size_t n>
bool within(const std::array<Range, n>& ranges, char32_t code) {
  // Both ends of a range belong to it. Each range is tried, so the tables need no order.
  return std::any_of(ranges.begin(), ranges.end(), [code](const Range& r) {
    return code >= r.first && code <= r.second;
  });
}

// The length of the character at the start of text, and its code in code:
// 1, and U+FFFD, for a byte that starts no character.
std::size_t takeCharacter(std::string_view text, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[0]);
  // Stays in place on each early return below. U+FFFD is in neither table, so a bad byte takes one
  // column.
  code = 0xfffd;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
  // 0x80 to 0xc1 are continuation bytes or leads of overlong forms, and leads above 0xf4 pass
  // U+10FFFF. A character cut off by the end of text also counts byte by byte.
  if (lead < 0xc2 || lead > 0xf4 || text.size() < length) return 1;
  // The shift leaves the lead's own bits: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For E4 BD A0
  // that is 4, then 0x13d, then 0x4f60, a wide character.
  char32_t decoded = lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xc0) != 0x80) return 1;
    decoded = decoded << 6 | (next & 0x3f);
  }
  // The smallest code that needs each length, indexed by length. E0 80 80 decodes to 0, below
  // 0x800, and so is refused as overlong.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (decoded < least[length] || decoded > 0x10ffff) return 1;
  code = decoded;
  return length;
}

}  // namespace

std::size_t displayWidth(std::string_view text) {
  std::size_t width = 0;
  while (!text.empty()) {
    char32_t code;
    text.remove_prefix(takeCharacter(text, code));
    width += within(kCombining, code) ? 0 : within(kWide, code) ? 2 : 1;
  }
  return width;
}

std::string_view leadingCharacters(std::string_view text, std::size_t count) {
  std::size_t bytes = 0;
  // count is in characters, not columns: a combining mark uses one up, and a wide character uses
  // one as well. The result is a view into text and lasts no longer than it.
  for (; count > 0 && bytes < text.size(); --count) {
    char32_t code;
    bytes += takeCharacter(text.substr(bytes), code);
  }
  return text.substr(0, bytes);
}
