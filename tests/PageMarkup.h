// SPDX-License-Identifier: MIT
// PageMarkup: the lesson page read as markup: its tags, each with its
// attributes, and the forests its drawings show.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct Tag {
  std::string name;  // lower case, without the / of a closing tag
  bool closing = false;
  std::map<std::string, std::string> attributes;  // values unescaped

  bool has(const std::string& attribute) const {
    return attributes.count(attribute) != 0;
  }
  // The value of attribute, "" when the tag has none.
  std::string operator[](const std::string& attribute) const {
    const auto found = attributes.find(attribute);
    return found == attributes.end() ? "" : found->second;
  }
  // Whether the class attribute lists name.
  bool hasClass(std::string_view name) const;
};

// Every tag of html in order. Text, comments and the contents of script and
// style elements are skipped. Throws std::runtime_error on a tag that does
// not end.
std::vector<Tag> readTags(std::string_view html);

// One forest drawing of a page.
struct DrawnForest {
  Tag svg;                   // its opening tag
  std::vector<int> parents;  // each node's data-parent, -1 where not drawn
  std::vector<int> pair;     // the nodes drawn as the turn's pair
  // The links drawn as changed: node: "merged" or "compressed".
  std::map<int, std::string> changedLinks;
  int selfLinks = 0;  // links drawn from a node to itself
};

// Every drawing of html with data-turn, of nodes nodes: the forests as
// listed, or, with steps, the drawings of the steps (those with data-step).
std::vector<DrawnForest> readForests(std::string_view html, int nodes,
                                     bool steps = false);
