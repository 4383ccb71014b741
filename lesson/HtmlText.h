// SPDX-License-Identifier: MIT
// HtmlText: text and numbers as the lesson page's markup writes them.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

// text with &, <, > and " escaped, for element text and attribute values.
std::string escape(std::string_view text);

// Appends value to a tenth, as "12" or "12.5": integer formatting, since a
// page writes millions of coordinates.
inline void appendNumber(std::string& out, double value) {
  const long long tenths = std::llround(value * 10);
  const long long whole = tenths / 10, tenth = tenths % 10;
  char text[24];
  char* end = text;
  if (tenths < 0 && whole == 0) *end++ = '-';
  end = std::to_chars(end, text + sizeof text, whole).ptr;
  if (tenth != 0) {
    *end++ = '.';
    *end++ = static_cast<char>('0' + (tenth < 0 ? -tenth : tenth));
  }
  out.append(text, end);
}

// Appends ` name="value"`, value as appendNumber writes it.
inline void appendAttribute(std::string& out, std::string_view name,
                            double value) {
  out += ' ';
  out += name;
  out += "=\"";
  appendNumber(out, value);
  out += '"';
}
