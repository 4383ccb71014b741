// SPDX-License-Identifier: MIT
#include "HtmlText.h"

// Builds the escaped copy one character at a time, so the ampersand of an inserted entity is not
// escaped again. Apostrophes pass through unchanged.
std::string escape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}
