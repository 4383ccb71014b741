// SPDX-License-Identifier: MIT
// The texts of a dialogue session, assembled as the tests expect them.
#pragma once

#include <string>

// The build must define both macros as strings.
inline const std::string kProgram = UNIONFIND_BIN;
inline const std::string kReleaseDir = UNIONFIND_RELEASE_DIR;

// The question has no newline, since the answer follows on the same line.
inline const std::string kOpening =
    "Union Find\nHow many nodes would you like? ";
// Compared byte for byte, so the wording stays exactly as the program prints it.
inline const std::string kClosing =
    "Done - all groups have nodes are part of the same group\n";

// The space before the newline is part of the expected text.
inline std::string created(int n) {
  return "UnionFind constructor: Creating " + std::to_string(n) + " nodes \n";
}

// The upper bound is the last node, not the count: 3 nodes give "between 0 & 2".
inline std::string prompt(int n) {
  return "What nodes two would you like to unify (between 0 & " +
         std::to_string(n - 1) + ") ? ";
}

// Takes the nodes in the order they were typed.
inline std::string unifying(int a, int b) {
  return "Unifying " + std::to_string(a) + " with " + std::to_string(b) +
         "...\n";
}

// The listings of n nodes that are all still alone.
inline std::string freshListings(int n) {
  // Each entry, the last included, ends in a comma and a space: for n = 2 the groups line is "0:1,
  // 1:1, " after its label.
  std::string groups = "printGroups(id:size): ";
  std::string parents = "printParents(node#:parent#): ";
  for (int i = 0; i < n; ++i) {
    groups += std::to_string(i) + ":1, ";
    parents += std::to_string(i) + ":" + std::to_string(i) + ", ";
  }
  return groups + "\n" + parents + "\n";
}

// The example session: 3 nodes, then 0 1, then 2 1.
inline const std::string kExampleOutput =
    "Union Find\n"
    "How many nodes would you like? UnionFind constructor: Creating 3 nodes \n"
    "printGroups(id:size): 0:1, 1:1, 2:1, \n"
    "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"
    "What nodes two would you like to unify (between 0 & 2) ? Unifying 0 with "
    "1...\n"
    "printGroups(id:size): 0:2, 2:1, \n"
    "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
    "What nodes two would you like to unify (between 0 & 2) ? Unifying 2 with "
    "1...\n"
    "Done - all groups have nodes are part of the same group\n";
