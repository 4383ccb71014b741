// SPDX-License-Identifier: MIT
// Construction, the traced forms, the listings and the other scans.
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ListingWriter.h"
#include "Transcript.h"

namespace {

// Sets parent[i] = i and size[i] = 1 for every node: one array after the
// other, so that the first touch of the pages is one stream at a time, and
// four nodes a store (the width every x86-64 and WebAssembly SIMD has), since
// a compiler at -O2 may not vectorise the loops.
void initialise(int* parent, int* size, std::size_t n) {
  // Four ints stored anywhere an int may be, as the ints they are.
  using Four [[gnu::vector_size(16), gnu::aligned(4), gnu::may_alias]] = int;
  constexpr std::size_t kWidth = 4;
  const std::size_t whole = n - n % kWidth;
  Four index = {0, 1, 2, 3};
  const Four step = {4, 4, 4, 4};
  for (std::size_t i = 0; i < whole; i += kWidth) {
    *reinterpret_cast<Four*>(parent + i) = index;
    index += step;
  }
  for (std::size_t i = whole; i < n; ++i) parent[i] = static_cast<int>(i);
  const Four one = {1, 1, 1, 1};
  for (std::size_t i = 0; i < whole; i += kWidth)
    *reinterpret_cast<Four*>(size + i) = one;
  for (std::size_t i = whole; i < n; ++i) size[i] = 1;
}

[[gnu::cold]] void traceResult(std::ostream& out, std::string_view call, int a,
                               int b, int root) {
  out << call << a << transcript::kComma << b << transcript::kEquals << root
      << std::endl;
}

// Discards everything, keeping the stream good.
class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize size) override {
    return size;
  }
};

// The root of a's group, walked to without changing anything.
int rootOf(const int* parent, int a) {
  while (parent[a] != a) a = parent[a];
  return a;
}

bool isQuiet(const std::ostream& out) {
  return &out == &unionfind_detail::discarded();
}

}  // namespace

namespace unionfind_detail {

void notTheRoot(int a, int rootA, int root) {
  std::fprintf(stderr,
               "UnionFind::doCompress: %d is not the root of node %d, whose "
               "root is %d\n",
               rootA, a, root);
  std::abort();
}

void contractBroken(const char* member, int value, int n) {
  if (value < 0 && value == n)
    std::fprintf(stderr, "UnionFind::%s: the node count %d is negative\n",
                 member, value);
  else
    std::fprintf(stderr,
                 "UnionFind::%s: node %d is out of range for %d nodes\n",
                 member, value, n);
  std::abort();
}

int* allocateNodes(int n) {
  if (n < 0)
    throw std::invalid_argument("UnionFind: the node count " +
                                std::to_string(n) + " is negative");
  // Left uninitialised (start() writes them) as make_unique_for_overwrite
  // would, which not every library has.
  return new int[static_cast<std::size_t>(n)];
}

void start(std::ostream& out, int* parent, int* size, int n) {
  if (!isQuiet(out))
    out << transcript::kCreating << n << transcript::kNodes << std::endl;
  initialise(parent, size, static_cast<std::size_t>(n));
}

std::ostream& discarded() {
  static DiscardingBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

[[gnu::cold]] void traceFind(std::ostream& out, int a) {
  out << transcript::kLookingFor << a << std::endl;
}

[[gnu::cold]] TracedUnion unifyTraced(std::ostream& out, int* parent, int* size,
                                      int a, int b) {
  traceFind(out, a);
  traceFind(out, b);
  const int rootA = rootOf(parent, a), rootB = rootOf(parent, b);
  if (rootA == rootB) {
    out << transcript::kAbort << a << transcript::kAnd << b
        << transcript::kSameParent << rootA << std::endl;
    traceResult(out, transcript::kUnifyCall, a, b, rootA);
  } else {
    traceResult(out, transcript::kUnionCall, a, b,
                secondWins(size, rootA, rootB) ? rootB : rootA);
  }
  TracedUnion done{0, rootA, rootA != rootB};
  findRoot(parent, a, done.links);
  findRoot(parent, b, done.links);
  if (done.merged) done.root = linkRoots(parent, size, rootA, rootB);
  return done;
}

[[gnu::cold]] TracedQuery isConnectedTraced(std::ostream& out, int* parent,
                                            int a, int b) {
  traceFind(out, a);
  traceFind(out, b);
  TracedQuery done{0, false};
  const int rootA = findRoot(parent, a, done.links);
  done.connected = rootA == findRoot(parent, b, done.links);
  return done;
}

}  // namespace unionfind_detail

void UnionFind::printParents() {
  if (!isQuiet(*out)) printParents(*out);
}

void UnionFind::printParents(std::ostream& to) const {
  ListingWriter line(to);
  line.text(transcript::kParentsHeading);
  for (int x = 0; x < N; ++x) line.entry(x, parents[x]);
  line.endLine();
}

void UnionFind::printGroups() {
  if (!isQuiet(*out)) printGroups(*out);
}

void UnionFind::printGroups(std::ostream& to) const {
  ListingWriter line(to);
  line.text(transcript::kGroupsHeading);
  for (int x = 0; x < N; ++x) {
    if (groupSize[x] != 0) line.entry(x, groupSize[x]);
  }
  line.endLine();
}

std::vector<std::vector<int>> UnionFind::groups() const {
  // Each root's place in the result, made when its least node comes up.
  std::vector<int> place(static_cast<std::size_t>(N), -1);
  std::vector<std::vector<int>> result;
  result.reserve(static_cast<std::size_t>(groupCount));
  for (int x = 0; x < N; ++x) {
    const int root = rootOf(parents.get(), x);
    if (place[root] < 0) {
      place[root] = static_cast<int>(result.size());
      result.emplace_back().reserve(static_cast<std::size_t>(groupSize[root]));
    }
    result[place[root]].push_back(x);
  }
  return result;
}

std::vector<int> UnionFind::membersOf(int a) const {
  if (static_cast<unsigned>(a) >= static_cast<unsigned>(N))
    throw std::out_of_range("UnionFind::membersOf: node " + std::to_string(a) +
                            " is out of range for " + std::to_string(N) +
                            " nodes");
  const int root = rootOf(parents.get(), a);
  std::vector<int> members;
  members.reserve(static_cast<std::size_t>(groupSize[root]));
  for (int x = 0; x < N; ++x) {
    if (rootOf(parents.get(), x) == root) members.push_back(x);
  }
  return members;
}

void UnionFind::reset() {
  initialise(parents.get(), groupSize.get(), static_cast<std::size_t>(N));
  groupCount = N;
  compareCount = 0;
  getParentCount = 0;
}
