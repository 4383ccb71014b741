// SPDX-License-Identifier: MIT
#include "CodePanel.h"

#include <string_view>

#include "HtmlText.h"
#include "LessonAssets.h"

std::string codePanel() {
  std::string_view listing = kListing;
  listing.remove_prefix(listing.find("  int getGroup"));
  std::string lines;
  int number = 0;
  while (!listing.empty()) {
    const auto end = listing.find('\n');
    std::string_view line = listing.substr(0, end);
    listing.remove_prefix(end == std::string_view::npos ? listing.size()
                                                        : end + 1);
    const auto mark = line.find("//:");
    if (mark == std::string_view::npos) continue;  // a blank line or the end
    std::string_view code = line.substr(2, mark - 2);  // out of the struct
    std::string_view role = line.substr(mark + 3);
    const bool decides = role.starts_with('!');
    role.remove_prefix(role.find_first_not_of("! "));
    while (code.ends_with(' ')) code.remove_suffix(1);
    ++number;
    if (code.starts_with("void ") || code.starts_with("bool "))
      lines += "<span class=\"gap\"></span>";  // between functions
    lines += "<span class=\"line\" data-line=\"" + std::to_string(number) +
             "\" data-role=\"" + std::string(role) + "\"" +
             (decides ? " data-decides" : "") + ">" + escape(code) + "</span>";
  }
  // The panel scrolls where the listing is longer or wider than it, so the
  // keyboard can reach it.
  return "<section id=\"code\" aria-labelledby=\"code-title\" tabindex=\"0\">\n"
         "<h3 id=\"code-title\">The code</h3>\n<p id=\"code-locals\"></p>\n"
         "<pre id=\"code-listing\"><code>" +
         lines + "</code></pre>\n</section>\n";
}
