/*
 * Turns the parent and group listings of a transcript into a checked forest, and works out how
 * forests differ or what a turn makes of them. Listing text is first parsed into number pairs,
 * then the parents are checked for order, range and cycles, and the group sizes counted from them
 * are compared with the group listing. Later steps index vectors by node without checks of their
 * own, so they rely on a forest that passed. Problems come back as text, with an empty string for
 * success.
 */
#include "Forest.h"

#include <charconv>
#include <limits>
#include <utility>

#include "Transcript.h"
#include "UnionFind.h"

namespace {

using Entries = std::vector<std::pair<long, long>>;

// Reads "key:value, " entries after heading; returns false if the text has
// any other shape.
bool readEntries(std::string_view text, std::string_view heading,
                 Entries& entries) {
  if (!text.starts_with(heading)) return false;
  text.remove_prefix(heading.size());
  auto number = [&](long& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The sign is tested because from_chars accepts "-0" and negative numbers. The upper limit
    // lets callers narrow the values to int without loss.
    if (error != std::errc() || stop == text.data() || text[0] == '-' ||
        value > std::numeric_limits<int>::max())
      return false;
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    return true;
  };
  while (!text.empty()) {
    long key, value;
    if (!number(key) || !text.starts_with(':')) return false;
    text.remove_prefix(1);
    if (!number(value)) return false;
    // The separator is required after the last entry too, so a listing cut off in the middle of an
    // entry is rejected.
    if (!text.starts_with(transcript::kComma)) return false;
    entries.emplace_back(key, value);
    text.remove_prefix(transcript::kComma.size());
  }
  return true;
}

std::string nodeText(long node) { return "node " + std::to_string(node); }

}  // namespace

int Forest::groups() const {
  int roots = 0;
  for (int node = 0; node < nodes(); ++node) roots += isRoot(node);
  return roots;
}

// Nodes are visited in rising order, so each list of children is sorted. A root appears in no
// list.
std::vector<std::vector<int>> Forest::children() const {
  std::vector<std::vector<int>> children(parent.size());
  for (int node = 0; node < nodes(); ++node) {
    if (!isRoot(node)) children[parent[node]].push_back(node);
  }
  return children;
}

// A heading with no entries gives 0, which differs from the -1 for text of another shape.
int countEntries(std::string_view parents) {
  Entries entries;
  if (!readEntries(parents, transcript::kParentsHeading, entries)) return -1;
  return static_cast<int>(entries.size());
}

// A negative nodes accepts any number of entries. After an error forest may be partly filled, so
// it must not be used.
std::string readListings(std::string_view groups, std::string_view parents,
                         int nodes, Forest& forest) {
  Entries entries;
  if (!readEntries(parents, transcript::kParentsHeading, entries))
    return "the parent listing is not a list of node:parent entries";
  const long n = static_cast<long>(entries.size());
  if (nodes >= 0 && n != nodes)
    return "the parent listing has " + std::to_string(n) + " entries for " +
           std::to_string(nodes) + " nodes";
  forest.parent.assign(static_cast<std::size_t>(n), 0);
  for (long i = 0; i < n; ++i) {
    const auto [node, parent] = entries[static_cast<std::size_t>(i)];
    // Keys must run 0, 1, 2 and so on, which rules out gaps and duplicates at once: keys 0, 2 fail
    // at position 1.
    if (node != i)
      return "the parent listing has " + nodeText(node) + " where " +
             nodeText(i) + " belongs";
    if (parent >= n)
      return nodeText(node) + " has parent " + std::to_string(parent) +
             ", outside 0 to " + std::to_string(n - 1);
    forest.parent[static_cast<std::size_t>(i)] = static_cast<int>(parent);
  }

  // Every path must reach a root: walk each one, marking the nodes seen.
  enum Mark : char { kUnseen, kOnPath, kDone };
  std::vector<Mark> mark(static_cast<std::size_t>(n), kUnseen);
  std::vector<int> root(static_cast<std::size_t>(n), -1);
  std::vector<int> path;
  for (int start = 0; start < n; ++start) {
    path.clear();
    int node = start;
    // Stops at a root, at a node settled by an earlier walk, or at one on this very path. No node
    // is walked twice, so the whole check takes linear time.
    while (mark[node] == kUnseen && !forest.isRoot(node)) {
      mark[node] = kOnPath;
      path.push_back(node);
      node = forest.parent[node];
    }
    // Only the current walk leaves kOnPath marks, as finished paths become kDone. With 1 under 2
    // and 2 under 1, the walk from 1 marks both and meets 1 again.
    if (mark[node] == kOnPath)
      return "the parent links of " + nodeText(node) + " form a cycle";
    const int top = forest.isRoot(node) ? node : root[node];
    root[node] = top;
    mark[node] = kDone;
    for (int walked : path) {
      root[walked] = top;
      mark[walked] = kDone;
    }
  }
  forest.size.assign(static_cast<std::size_t>(n), 0);
  // Each node counts towards its root alone, so nodes that are not roots keep size 0.
  for (int node = 0; node < n; ++node) ++forest.size[root[node]];

  if (groups.empty()) return "";
  Entries sizes;
  if (!readEntries(groups, transcript::kGroupsHeading, sizes))
    return "the group listing is not a list of id:size entries";
  long previous = -1;
  for (const auto& [node, size] : sizes) {
    // Strictly rising ids also reject a root listed twice. The range test comes before isRoot,
    // which would otherwise index past the end.
    if (node <= previous || node >= n || !forest.isRoot(static_cast<int>(node)))
      return "the group listing names " + std::to_string(node) +
             ", which is not a root";
    previous = node;
    if (size != forest.size[node])
      return "the group listing gives root " + std::to_string(node) + " size " +
             std::to_string(size) + ", but the parents give it " +
             std::to_string(forest.size[node]);
  }
  // The listed ids are known to be distinct roots, so a different count means some are missing.
  // With roots 0, 3, 5 and only 0, 5 listed, node 3 meets the entry for 5 and is named.
  if (static_cast<int>(sizes.size()) != forest.groups()) {
    std::size_t listed = 0;
    for (int node = 0; node < n; ++node) {
      if (!forest.isRoot(node)) continue;
      if (listed == sizes.size() || sizes[listed].first != node)
        return "the group listing does not list root " + std::to_string(node);
      ++listed;
    }
  }
  return "";
}

std::vector<Change> changesBetween(const Forest& before, const Forest& after) {
  std::vector<Change> changes(after.parent.size(), Change::kNone);
  // Forests of different sizes cannot be compared node by node, so no change is reported.
  if (before.nodes() != after.nodes()) return changes;
  for (int node = 0; node < after.nodes(); ++node) {
    if (before.parent[node] == after.parent[node]) continue;
    // A former root that gained a parent was merged; a node that already had a parent and got
    // another was compressed.
    changes[node] = before.isRoot(node) ? Change::kMerged : Change::kCompressed;
  }
  return changes;
}

Forest playTurn(const Forest& forest, int a, int b) {
  // The class prints its construction line on std::cout, which this program
  // keeps switched off: its own output goes through a file descriptor.
  UnionFind uf(forest.nodes(), false);
  // The arrays are overwritten in place, so the forest needs its sizes filled in as well as its
  // parents, and the group count must be set to match before unify runs.
  std::copy(forest.parent.begin(), forest.parent.end(), uf.parents.get());
  std::copy(forest.size.begin(), forest.size.end(), uf.groupSize.get());
  uf.groupCount = forest.groups();
  uf.unify(a, b);
  uf.isConnected(a, b);
  Forest played;
  // Copied out after both calls, so parent links changed by either one show in the result. The
  // forest passed in stays as it was.
  played.parent.assign(uf.parents.get(), uf.parents.get() + uf.N);
  played.size.assign(uf.groupSize.get(), uf.groupSize.get() + uf.N);
  return played;
}
