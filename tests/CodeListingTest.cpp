// SPDX-License-Identifier: MIT
// The code beside the stage is real code: the listing the pages show,
// compiled here, makes the class's parents, sizes and link counts, and it
// holds every role the stage lights.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "CodePanel.h"
#include "ListedUnionFind.h"
#include "unionfind/UnionFind.h"

namespace {

TEST(CodeListingTest, MakesTheClassesForestOverRandomSessions) {
  std::mt19937 random(41);
  for (int session = 0; session < 1000; ++session) {
    const int n = 1 + static_cast<int>(random() % 40);
    UnionFind uf(n, UnionFind::quiet);
    ListedUnionFind listed(n);
    for (int call = 0; call < 3 * n; ++call) {
      const int a = static_cast<int>(random() % static_cast<unsigned>(n));
      const int b = static_cast<int>(random() % static_cast<unsigned>(n));
      if (random() % 4 == 0) {
        ASSERT_EQ(listed.isConnected(a, b), uf.isConnected(a, b)) << "session " << session;
      } else {
        listed.unify(a, b);
        uf.unify(a, b);
      }
      ASSERT_EQ(listed.links, uf.getParentCount) << "session " << session << ", call " << call;
      ASSERT_EQ(listed.groupCount, uf.groupCount) << "session " << session;
      for (int node = 0; node < n; ++node) {
        ASSERT_EQ(listed.parents[node], uf.parents[node])
            << "session " << session << ", call " << call << ", node " << node;
        if (uf.parents[node] == node) {
          ASSERT_EQ(listed.groupSize[node], uf.groupSize[node]) << "session " << session;
        }
      }
    }
  }
}

// The roles of the panel's lines, and the roles the stage's script lights.
std::set<std::string> rolesIn(const std::string& text, const std::string& before) {
  std::set<std::string> roles;
  for (std::size_t at = 0; (at = text.find(before, at)) != std::string::npos;) {
    at += before.size();
    roles.insert(text.substr(at, text.find('"', at) - at));
  }
  return roles;
}

TEST(CodeListingTest, HoldsEveryRoleTheStageLights) {
  const std::set<std::string> vocabulary{
      "find-walk",      "find-count",     "compress",  "same-group",
      "compare-sizes",  "link-a-under-b", "link-b-under-a", "add-size",
      "group-count",    "return-root",    "connected"};
  const std::string panel = codePanel();
  EXPECT_EQ(rolesIn(panel, "data-role=\""), vocabulary);
  // Every line has a role, and each step's deciding line is marked.
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = panel.find("<span class=\"line\"", at)) != std::string::npos; ++at)
    ++lines;
  EXPECT_EQ(lines, rolesIn(panel, "data-line=\"").size());
  for (const char* decides :
       {"compress", "return-root", "same-group", "link-a-under-b", "link-b-under-a"})
    EXPECT_NE(panel.find("data-role=\"" + std::string(decides) + "\" data-decides"),
              std::string::npos)
        << decides;
  std::ifstream file(UNIONFIND_SOURCE_DIR "/lesson/stage/code.js");
  std::stringstream script;
  script << file.rdbuf();
  // The roles the stage lights are those named before it lights them.
  const std::string js = script.str();
  const std::string block = js.substr(0, js.find("function show("));
  std::set<std::string> lit;
  // A role is a quoted word of letters joined by hyphens.
  const auto looksLikeRole = [](const std::string& text) {
    return text.find('-') != std::string::npos && text.front() != '-' && text.back() != '-' &&
           text.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos;
  };
  for (const std::string& quoted : rolesIn(block, "\"")) {
    if (vocabulary.count(quoted) || (!quoted.empty() && looksLikeRole(quoted)))
      lit.insert(quoted);
  }
  ASSERT_FALSE(lit.empty());
  for (const std::string& role : lit)
    EXPECT_TRUE(vocabulary.count(role)) << "the stage lights \"" << role << "\", which no line has";
}

}  // namespace
