// SPDX-License-Identifier: MIT
// The code beside the stage is real code: the listing the pages show,
// compiled here, makes the class's parents, sizes and link counts, and
// each of its lines says when it runs.
#include <gtest/gtest.h>

#include <random>
#include <set>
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
        ASSERT_EQ(listed.isConnected(a, b), uf.isConnected(a, b))
            << "session " << session;
      } else {
        listed.unify(a, b);
        uf.unify(a, b);
      }
      ASSERT_EQ(listed.links, uf.getParentCount)
          << "session " << session << ", call " << call;
      ASSERT_EQ(listed.groupCount, uf.groupCount) << "session " << session;
      for (int node = 0; node < n; ++node) {
        ASSERT_EQ(listed.parents[node], uf.parents[node])
            << "session " << session << ", call " << call << ", node " << node;
        if (uf.parents[node] == node) {
          ASSERT_EQ(listed.groupSize[node], uf.groupSize[node])
              << "session " << session;
        }
      }
    }
  }
}

// The roles of the panel's lines.
std::set<std::string> rolesIn(const std::string& text,
                              const std::string& before) {
  std::set<std::string> roles;
  for (std::size_t at = 0; (at = text.find(before, at)) != std::string::npos;) {
    at += before.size();
    roles.insert(text.substr(at, text.find('"', at) - at));
  }
  return roles;
}

// Which lines the stage lights at a stop is checked in the browser against
// a run of the listing traced line by line; here, that every line says when
// it runs, in the words the stage knows, and each step's deciding line is
// marked.
TEST(CodeListingTest, EveryLineSaysWhenItRuns) {
  const std::set<std::string> vocabulary{
      "find",       "walk",  "compress",       "return-root",    "unify",
      "same-group", "merge", "link-a-under-b", "link-b-under-a", "connected"};
  const std::string panel = codePanel();
  EXPECT_EQ(rolesIn(panel, "data-role=\""), vocabulary);
  std::size_t lines = 0;
  for (std::size_t at = 0;
       (at = panel.find("<span class=\"line\"", at)) != std::string::npos; ++at)
    ++lines;
  EXPECT_EQ(lines, rolesIn(panel, "data-line=\"").size());
  for (const char* decides : {"compress", "return-root", "same-group",
                              "link-a-under-b", "link-b-under-a"})
    EXPECT_NE(
        panel.find("data-role=\"" + std::string(decides) + "\" data-decides"),
        std::string::npos)
        << decides;
}

}  // namespace
