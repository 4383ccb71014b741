// SPDX-License-Identifier: MIT
// What the tests of unionfind-draw share: the program, the example session
// drawn, random sessions with what the model says of them, and pages.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "DialogueSession.h"
#include "ReferenceForest.h"
#include "ScratchFolder.h"

inline const std::string kDraw = UNIONFIND_DRAW_BIN;

// The example session with its drawings and the account of each turn.
inline  // The example session with its drawings and the account of each turn.
    const std::string kExampleDrawn =
        "Union Find\n"
        "How many nodes would you like? UnionFind constructor: Creating 3 "
        "nodes \n"
        "printGroups(id:size): 0:1, 1:1, 2:1, \n"
        "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"
        "  turn 1: 3 groups\n"
        "  0 (size 1)\n"
        "  1 (size 1)\n"
        "  2 (size 1)\n"
        "What nodes two would you like to unify (between 0 & 2) ? Unifying 0 "
        "with "
        "1...\n"
        "  find 0: 0 is a root; find 1: 1 is a root\n"
        "  union: root 1 (size 1) goes under root 0 (size 1), a tie, won by "
        "the "
        "first node's root; the group has 2 nodes\n"
        "  check: find 0: 0 is a root; find 1: 1 \u2192 0 (1 link)\n"
        "printGroups(id:size): 0:2, 2:1, \n"
        "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
        "  turn 2: 2 groups (* marks 0 and 1, just unified)\n"
        "  0* (size 2)\n"
        "  \u2514\u2500\u2500 1*  \u2190 merged\n"
        "  2 (size 1)\n"
        "What nodes two would you like to unify (between 0 & 2) ? Unifying 2 "
        "with "
        "1...\n"
        "  find 2: 2 is a root; find 1: 1 \u2192 0 (1 link)\n"
        "  union: root 2 (size 1) goes under root 0 (size 2), the larger; the "
        "group has 3 nodes\n"
        "  check: find 2: 2 \u2192 0 (1 link); find 1: 1 \u2192 0 (1 link)\n"
        "Done - all groups have nodes are part of the same group\n"
        "  final forest: 1 group (* marks 2 and 1, just unified)\n"
        "  0 (size 3)\n"
        "  \u251c\u2500\u2500 1*\n"
        "  \u2514\u2500\u2500 2*  \u2190 merged\n";

inline std::string repeat(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The lines a drawing adds: every one starts with two spaces.
inline std::string drawingLines(const std::string& text) {
  std::string lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("  ")) lines += line + "\n";
  return lines;
}

// A session of random turns, and what the model says of it.
struct Session {
  int nodes;
  std::string input;
  std::vector<std::vector<int>> parents;   // before each turn, then the last
  std::vector<std::pair<int, int>> pairs;  // each turn's
  // The links each listing shows changed since the one before, by the
  // page's class names: none for the first.
  std::vector<std::map<int, std::string>> changes;
  // The links each turn's four finds followed, and what quick-union, with
  // no compression and the first node's root hung under the second's,
  // would have followed for the same pairs.
  std::vector<std::int64_t> links, naiveLinks;
};

// Quick-union's finds: the links walked to the root, none re-pointed.
inline int naiveFind(const std::vector<int>& parent, int node,
                     std::int64_t& links) {
  for (; parent[node] != node; ++links) node = parent[node];
  return node;
}

inline Session randomSession(int nodes, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> node(0, nodes - 1);
  Session session{nodes, std::to_string(nodes) + "\n", {}, {}, {{}}, {}, {}};
  ReferenceForest model(nodes);
  std::vector<int> naive(static_cast<std::size_t>(nodes));
  for (int i = 0; i < nodes; ++i) naive[i] = i;
  while (model.groups > 1) {
    session.parents.push_back(model.parents);
    const int a = node(random), b = node(random);
    session.input += std::to_string(a) + " " + std::to_string(b) + "\n";
    session.pairs.emplace_back(a, b);
    model.merged.clear();
    model.compressed.clear();
    const std::int64_t linksBefore = model.links;
    model.unify(a, b);
    (void)model.isConnected(a, b);
    session.links.push_back(model.links - linksBefore);
    std::int64_t naiveLinks = 0;
    const int rootA = naiveFind(naive, a, naiveLinks);
    const int rootB = naiveFind(naive, b, naiveLinks);
    if (rootA != rootB) naive[rootA] = rootB;
    naiveFind(naive, a, naiveLinks);
    naiveFind(naive, b, naiveLinks);
    session.naiveLinks.push_back(naiveLinks);
    std::map<int, std::string> changed;
    for (int x : model.merged) changed[x] = "merged";
    for (int x : model.compressed) changed[x] = "compressed";
    session.changes.push_back(changed);
  }
  session.parents.push_back(model.parents);
  return session;
}

// A copy of unionfind-draw in scratch, which is opened to everyone: the
// unprivileged user may not reach the build, in a folder of mode 700 such
// as root's home, but may run the copy.
inline std::string reachableDraw(const ScratchFolder& scratch) {
  chmod(scratch.path().c_str(), 0777);
  const std::string draw = scratch.file("unionfind-draw");
  std::filesystem::copy_file(kDraw, draw);
  chmod(draw.c_str(), 0755);
  return draw;
}

// A folder in scratch, which is opened to everyone, with the sticky bit
// and writable by all, as /tmp is.
inline std::string stickyFolder(const ScratchFolder& scratch) {
  chmod(scratch.path().c_str(), 0777);
  const std::string sticky = scratch.file("sticky");
  std::filesystem::create_directory(sticky);
  chmod(sticky.c_str(), 01777);
  return sticky;
}

// The page unionfind-draw --html makes of transcript.
inline std::string pageOf(const std::string& transcript,
                          std::vector<std::string> arguments = {}) {
  ChildOptions html;
  html.arguments = {"--html"};
  html.arguments.insert(html.arguments.end(), arguments.begin(),
                        arguments.end());
  const ChildResult page = runProgram(kDraw, transcript, html);
  EXPECT_EQ(page.exitCode, 0) << page.err;
  return page.out;
}
