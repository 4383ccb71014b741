// Forest: one state of a session's structure as its two listing lines show
// it, checked for consistency, and the turn that the dialogue plays on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Forest {
  std::vector<int> parent;  // parent[i] of node i; a root is its own parent
  std::vector<int> size;    // the group size of each root, 0 for other nodes

  int nodes() const { return static_cast<int>(parent.size()); }
  bool isRoot(int node) const { return parent[node] == node; }
  int groups() const;
  // The children of every node, each list ascending.
  std::vector<std::vector<int>> children() const;
};

// How a node's link differs from the previous listing of the same session.
enum class Change { kNone, kMerged, kCompressed };

// Reads a parents listing (the text from its heading on) and, unless groups
// is empty, the groups listing that came before it. nodes is the count from
// the construction line, or -1 if none was seen. Returns "" and fills forest,
// or says why the listings are unreadable or contradict each other.
std::string readListings(std::string_view groups, std::string_view parents,
                         int nodes, Forest& forest);

// Returns the number of entries of a parents listing, or -1 if its text is
// not one.
int countEntries(std::string_view parents);

// For each node, whether its link changed between before and after: a merge
// hung a former root under another, or compression re-pointed it.
std::vector<Change> changesBetween(const Forest& before, const Forest& after);

// Plays one turn on forest as the dialogue plays it: unify(a, b), then the
// check isConnected(a, b), whose finds compress paths too.
Forest playTurn(const Forest& forest, int a, int b);
