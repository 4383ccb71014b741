// SPDX-License-Identifier: MIT
#include "Messages.h"

#include <cstring>
#include <iostream>

void reportError(std::string_view program, std::string_view message,
                 int error) {
  std::cerr << program << ": " << message;
  if (error != 0) std::cerr << ": " << std::strerror(error);
  std::cerr << std::endl;
}

namespace {

// Format characters that change how the text around them is shown without
// showing themselves: bidirectional embeddings, overrides and isolates
// (which can make 'txt.exe' read as 'exe.txt'), zero-width characters, and
// the line and paragraph separators.
bool isInvisibleFormat(char32_t code) {
  return code == 0x061c || code == 0x180e || (code >= 0x200b && code <= 0x200f) ||
         (code >= 0x2028 && code <= 0x202e) ||
         (code >= 0x2060 && code <= 0x206f) || code == 0xfeff ||
         (code >= 0xfff9 && code <= 0xfffb);
}

// The length of the printable UTF-8 character at the start of text, or 0:
// a byte that starts no character, a sequence cut short or too long, the
// C1 controls (U+0080 to U+009F) and the invisible format characters are
// not printable.
std::size_t printableCharacter(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return lead >= 0x20 && lead < 0x7f ? 1 : 0;
  const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
  if (lead < 0xc2 || lead > 0xf4 || text.size() < length) return 0;
  char32_t code = lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xc0) != 0x80) return 0;
    code = code << 6 | (next & 0x3f);
  }
  const char32_t least[] = {0, 0, 0xa0, 0x800, 0x10000};
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  return code >= least[length] && code <= 0x10ffff && !surrogate &&
                 !isInvisibleFormat(code)
             ? length
             : 0;
}

}  // namespace

std::string quote(std::string_view text) {
  std::string quoted = "'";
  bool reopened = false;  // the quotes opened again after an escaped byte
  bool afterOctal = false;  // and that byte was written $'\ooo'
  while (!text.empty()) {
    const std::size_t length = printableCharacter(text);
    if (length > 0 && text[0] != '\'') {
      quoted += text.substr(0, length);
      text.remove_prefix(length);
      reopened = afterOctal = false;
      continue;
    }
    // Out of the quotes for the one byte, and back in; bytes in a row share
    // one $'...', as $'\342\200\256'.
    const auto byte = static_cast<unsigned char>(text[0]);
    text.remove_prefix(1);
    const bool octal = byte != '\'';
    if (octal && afterOctal) {
      quoted.resize(quoted.size() - 2);  // the $'...' goes on
    } else {
      quoted += octal ? "'$'" : "'";
    }
    if (octal) {
      quoted += '\\';
      quoted += static_cast<char>('0' + (byte >> 6));
      quoted += static_cast<char>('0' + (byte >> 3 & 7));
      quoted += static_cast<char>('0' + (byte & 7));
      quoted += '\'';
    } else {
      quoted += "\\'";
    }
    quoted += '\'';
    reopened = true;
    afterOctal = octal;
  }
  // Quotes opened again for nothing are dropped: 'ab'$'\007', not ...''.
  if (reopened) {
    quoted.pop_back();
  } else {
    quoted += '\'';
  }
  return quoted;
}

bool isPrintable(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = printableCharacter(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}
