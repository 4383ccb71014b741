// SPDX-License-Identifier: MIT
// The single calls' loops under callgrind: n random unify calls, then n
// random isConnected calls, for the class and for Boost over int arrays,
// written as CallerBench's loops are. Each loop is counted on its own: the
// counts are zeroed before it and dumped after it under its name
// (unionfind.unify, boost_int.isConnected, ...), so that a dump's totals,
// divided by n, are a call's instructions, loads and branches.
//
// usage: valgrind --tool=callgrind --cache-sim=yes --branch-sim=yes
//            profile_calls N
// (bench/profile.py runs it at each size and prints the table.) Outside
// callgrind the requests do nothing and it simply runs the loops.
#include <unionfind/UnionFind.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>

#include "BoostInts.h"
#include "Measure.h"

namespace {

volatile long sink;

template <typename Loop>
void counted(const char* name, Loop loop) {
  CALLGRIND_ZERO_STATS;
  loop();
  CALLGRIND_DUMP_STATS_AT(name);
}

void ours(int n, const Pairs& unions, const Pairs& queries) {
  UnionFind uf(n, UnionFind::quiet);
  counted("unionfind.unify", [&] {
    for (auto [a, b] : unions) uf.unify(a, b);
  });
  counted("unionfind.isConnected", [&] {
    long connected = 0;
    for (auto [a, b] : queries) connected += uf.isConnected(a, b);
    sink = connected;
  });
}

void boostInts(int n, const Pairs& unions, const Pairs& queries) {
  BoostInts ds(n);
  counted("boost_int.unify", [&] {
    for (auto [a, b] : unions) ds.union_set(a, b);
  });
  counted("boost_int.isConnected", [&] {
    long connected = 0;
    for (auto [a, b] : queries) connected += ds.find_set(a) == ds.find_set(b);
    sink = connected;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::atoi(argv[1]) < 1) {
    std::fputs("usage: profile_calls N\n", stderr);
    return 2;
  }
  const int n = std::atoi(argv[1]);
  const auto count = static_cast<std::size_t>(n);
  const Pairs unions = randomPairs(n, count, 1),
              queries = randomPairs(n, count, 2);
  ours(n, unions, queries);
  boostInts(n, unions, queries);
  return 0;
}
