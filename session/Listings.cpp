// SPDX-License-Identifier: MIT
#include "Listings.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "Numbers.h"
#include "Transcript.h"

namespace {

using Entries = std::vector<std::pair<Number, Number>>;

// Reads "key:value, " entries after heading; returns false if the text has
// any other shape.
bool readEntries(std::string_view text, std::string_view heading,
                 Entries& entries) {
  // The heading alone is a valid listing of no entries. Each entry, the last included, must end
  // with the comma text. The numbers keep views into the caller's text, so entries must not
  // outlive it.
  if (!text.starts_with(heading)) return false;
  text.remove_prefix(heading.size());
  while (!text.empty()) {
    Number key, value;
    if (!takeNumber(text, key) || !text.starts_with(':')) return false;
    text.remove_prefix(1);
    if (!takeNumber(text, value) || !text.starts_with(transcript::kComma))
      return false;
    entries.emplace_back(key, value);
    text.remove_prefix(transcript::kComma.size());
  }
  return true;
}

std::string nodeText(std::int64_t node) {
  return "node " + std::to_string(node);
}

// Fills forest.size from forest.parent, or says where a path has a cycle.
std::string sizeGroups(Forest& forest) {
  const int n = forest.nodes();
  // Every path must reach a root: walk each one, marking the nodes seen.
  enum Mark : char { kUnseen, kOnPath, kDone };
  // A node leaves kUnseen once, so all the walks together take time linear in n. Parents must
  // already be within range, as they are used as indexes here.
  std::vector<Mark> mark(static_cast<std::size_t>(n), kUnseen);
  std::vector<int> root(static_cast<std::size_t>(n), -1);
  std::vector<int> path;
  for (int start = 0; start < n; ++start) {
    path.clear();
    int node = start;
    while (mark[node] == kUnseen && !forest.isRoot(node)) {
      mark[node] = kOnPath;
      path.push_back(node);
      node = forest.parent[node];
    }
    // Finished walks leave only kDone behind, so meeting kOnPath means this walk has come back to
    // itself. With parents 1 0, the walk from 0 goes to 1 and back to 0, and node 0 is named.
    if (mark[node] == kOnPath)
      return "the parent links of " + nodeText(node) + " form a cycle";
    // The walk stopped at a root or at a node settled earlier, whose root is known. With parents 0
    // 0 1, the walk from 2 stops at 1 and takes its root 0, so root 0 ends with size 3.
    const int top = forest.isRoot(node) ? node : root[node];
    root[node] = top;
    mark[node] = kDone;
    for (int walked : path) {
      root[walked] = top;
      mark[walked] = kDone;
    }
  }
  forest.size.assign(static_cast<std::size_t>(n), 0);
  for (int node = 0; node < n; ++node) ++forest.size[root[node]];
  return "";
}

// Checks a groups listing against the forest its parents listing gives.
std::string checkGroups(std::string_view groups, const Forest& forest) {
  Entries sizes;
  if (!readEntries(groups, transcript::kGroupsHeading, sizes))
    return "the group listing is not a list of id:size entries";
  const int n = forest.nodes();
  // Starts below every node, so that a first id of 0 is neither a repeat nor out of order.
  std::int64_t previous = -1;
  for (const auto& [id, size] : sizes) {
    const std::int64_t node = id.value;
    // Must come before the id is used as an index or narrowed to int. Ids too large for 64 bits
    // arrive as the nearest limit and fail here too.
    if (node < 0 || node >= n)
      return "group id " + id.quoted() + " is not a node";
    if (node == previous)
      return "the group listing names " + id.quoted() + " twice";
    if (node < previous)
      return "the group listing names " + id.quoted() + " after " +
             std::to_string(previous) + ", out of order";
    if (!forest.isRoot(static_cast<int>(node)))
      return "the group listing names " + id.quoted() + ", which is not a root";
    previous = node;
    if (size.value != forest.size[node])
      return "the group listing gives root " + id.quoted() + " size " +
             size.quoted() + ", but the parents give it " +
             std::to_string(forest.size[node]);
  }
  // Every listed id is a root, ascending and once: a missing root is the
  // first root the listing skips.
  std::size_t listed = 0;
  // Steps through the roots and the listing together: with roots 0, 3 and 5 and ids 0 and 5
  // listed, node 3 meets the entry for 5 and is reported.
  for (int node = 0; node < n; ++node) {
    if (!forest.isRoot(node)) continue;
    if (listed == sizes.size() || sizes[listed].first.value != node)
      return "the group listing does not list root " + std::to_string(node);
    ++listed;
  }
  return "";
}

}  // namespace

// Checks the shape only, not the ids or their range, so a counted listing may still be refused by
// readListings. A heading without entries counts 0, not -1.
long countEntries(std::string_view parents) {
  Entries entries;
  if (!readEntries(parents, transcript::kParentsHeading, entries)) return -1;
  return static_cast<long>(entries.size());
}

// The checks build on each other: shape and count, then order and range, then cycles, and the
// groups last, as they are compared with sizes computed from the parents. forest is written along
// the way, so after a problem its contents may be partial.
std::string readListings(std::string_view groups, std::string_view parents,
                         int nodes, Forest& forest) {
  Entries entries;
  if (!readEntries(parents, transcript::kParentsHeading, entries))
    return "the parent listing is not a list of node:parent entries";
  const std::int64_t n = static_cast<std::int64_t>(entries.size());
  if (nodes >= 0 && n != nodes)
    return "the parent listing has " + std::to_string(n) + " entries for " +
           std::to_string(nodes) + " nodes";
  forest.parent.assign(static_cast<std::size_t>(n), 0);
  for (std::int64_t i = 0; i < n; ++i) {
    const auto& [node, parent] = entries[static_cast<std::size_t>(i)];
    // Ids must run 0, 1, 2 and so on, which rules out repeats and gaps and lets the position serve
    // as the node.
    if (node.value != i)
      return "the parent listing has node " + node.quoted() + " where " +
             nodeText(i) + " belongs";
    if (parent.value < 0 || parent.value >= n)
      return "node " + node.quoted() + " has parent " + parent.quoted() +
             ", outside 0 to " + std::to_string(n - 1);
    forest.parent[static_cast<std::size_t>(i)] = static_cast<int>(parent.value);
  }
  if (std::string problem = sizeGroups(forest); !problem.empty())
    return problem;
  return groups.empty() ? "" : checkGroups(groups, forest);
}
