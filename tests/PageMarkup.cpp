// SPDX-License-Identifier: MIT
#include "PageMarkup.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace {

// Turns a page's text into tags and the tags into forest drawings. readTags scans for each '<' and
// hands it to readTag, which collects the attributes, passes their values through unescape and
// moves the shared position past the tag. readForests then walks the tags once, in page order,
// filling the drawing whose svg is open and settling its links when that svg closes. Malformed
// tags end the reading with an exception.
std::string unescape(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      plain += text[i];
      continue;
    }
    bool known = false;
    for (const auto& [entity, character] :
         {std::pair{"&amp;", '&'}, std::pair{"&lt;", '<'},
          std::pair{"&gt;", '>'}, std::pair{"&quot;", '"'}}) {
      if (text.substr(i).starts_with(entity)) {
        plain += character;
        // The loop's ++i steps over the entity's last character: for "&lt;" at 4, i becomes 7 here
        // and 8 on the next round.
        i += std::string_view(entity).size() - 1;
        known = true;
        break;
      }
    }
    // An entity not in the list stays as written: its '&' is kept here and the rest follows as
    // plain characters.
    if (!known) plain += '&';
  }
  return plain;
}

bool isNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' ||
         c == '_';
}

// Reads the tag that starts at html[at] == '<', and moves at past it.
Tag readTag(std::string_view html, std::size_t& at) {
  Tag tag;
  std::size_t i = at + 1;
  if (i < html.size() && html[i] == '/') tag.closing = true, ++i;
  while (i < html.size() && isNameCharacter(html[i]))
    tag.name += static_cast<char>(std::tolower(html[i++]));
  for (;;) {
    // A '/' is skipped like white space, so a self-closing tag ends at its '>' as others do.
    while (
        i < html.size() &&
        (std::isspace(static_cast<unsigned char>(html[i])) || html[i] == '/'))
      ++i;
    if (i >= html.size()) throw std::runtime_error("a tag does not end");
    if (html[i] == '>') break;
    std::string name;
    while (i < html.size() && isNameCharacter(html[i])) name += html[i++];
    // An empty name means i has not moved, so going on would loop forever.
    if (name.empty()) throw std::runtime_error("a tag holds a stray character");
    std::string value;
    if (i < html.size() && html[i] == '=') {
      const char quote = html[++i];
      if (quote != '"' && quote != '\'')
        throw std::runtime_error("an attribute value without quotes");
      const std::size_t end = html.find(quote, i + 1);
      if (end == std::string_view::npos)
        throw std::runtime_error("an attribute value does not end");
      value = unescape(html.substr(i + 1, end - i - 1));
      i = end + 1;
    }
    // An attribute without '=' is stored with an empty value, so has() still finds it; a repeated
    // one keeps its last value.
    tag.attributes[name] = value;
  }
  at = i + 1;
  return tag;
}

}  // namespace

// Compares whole words between white space, so "pair" is not found in "pairs".
bool Tag::hasClass(std::string_view name) const {
  std::istringstream classes((*this)["class"]);
  for (std::string one; classes >> one;)
    if (one == name) return true;
  return false;
}

std::vector<Tag> readTags(std::string_view html) {
  std::vector<Tag> tags;
  for (std::size_t at = html.find('<'); at != std::string_view::npos;
       at = html.find('<', at)) {
    if (html.substr(at).starts_with("<!--")) {
      // Leaves at on the "-->", which holds no '<', so the next search starts beyond the comment.
      // An unclosed comment ends the scan.
      at = html.find("-->", at);
      if (at == std::string_view::npos) break;
      continue;
    }
    if (html.substr(at).starts_with("<!")) {  // the doctype
      at = html.find('>', at);
      continue;
    }
    tags.push_back(readTag(html, at));
    const Tag& tag = tags.back();
    if (!tag.closing && (tag.name == "script" || tag.name == "style")) {
      // Stops on the closing tag itself, which the next round reads as a tag; any '<' in between
      // is passed over.
      at = html.find("</" + tag.name, at);  // raw text
      if (at == std::string_view::npos)
        throw std::runtime_error("a " + tag.name + " element does not end");
    }
  }
  return tags;
}

std::vector<DrawnForest> readForests(std::string_view html, int nodes,
                                     bool steps) {
  std::vector<DrawnForest> forests;
  DrawnForest* forest = nullptr;  // the drawing being read
  int node = -1;                  // the node whose group is being read
  // Each link's start and end, the end -1 for one that runs to its node's
  // data-parent, which comes later: links are drawn before nodes.
  std::vector<std::pair<int, int>> links;
  for (const Tag& tag : readTags(html)) {
    if (tag.name == "svg") {
      if (tag.closing && forest != nullptr) {
        for (const auto& [from, to] : links) {
          // A link from 2 without data-to, where node 2 has data-parent 2, ends at 2 and counts as
          // a self link.
          const int end = to >= 0 ? to : forest->parents.at(from);
          if (end == from) ++forest->selfLinks;
        }
        forest = nullptr;
      } else if (!tag.closing && tag.has("data-turn") &&
                 tag.has("data-step") == steps) {
        // Growing the vector may move earlier drawings, so the pointer is taken afresh from the
        // new element.
        forest = &forests.emplace_back();
        forest->svg = tag;
        forest->parents.assign(static_cast<std::size_t>(nodes), -1);
        links.clear();
      }
      continue;
    }
    if (forest == nullptr || tag.closing) continue;
    if (tag.name == "g" && tag.has("data-node")) {
      node = std::stoi(tag["data-node"]);
      // at() throws for a node number outside the count the caller gave.
      forest->parents.at(static_cast<std::size_t>(node)) =
          std::stoi(tag["data-parent"]);
    } else if (tag.name == "circle" && tag.hasClass("pair")) {
      // The circle carries no number of its own here; it belongs to the last data-node group
      // opened.
      forest->pair.push_back(node);
    } else if (tag.name == "line") {
      const int from = std::stoi(tag["data-from"]);
      links.emplace_back(from,
                         tag.has("data-to") ? std::stoi(tag["data-to"]) : -1);
      for (const char* change : {"merged", "compressed"}) {
        if (tag.hasClass(change)) forest->changedLinks[from] = change;
      }
    }
  }
  return forests;
}
