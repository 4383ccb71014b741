// SPDX-License-Identifier: MIT
// Listing throughput and the cost of one dialogue turn, into a discarding
// stream.
#include <benchmark/benchmark.h>
#include <unionfind/UnionFind.h>

#include <random>

#include "StreamRedirect.h"

namespace {

// A structure after n/2 random unions: many groups, parents of all sizes.
void mixUp(UnionFind& uf) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> node(0, uf.N - 1);
  for (int i = 0; i < uf.N / 2; ++i) uf.unify(node(random), node(random));
}

// Bytes of one listing, measured once.
template <void (UnionFind::*print)()>
std::int64_t listingBytes(UnionFind& uf) {
  CaptureStdout text;
  (uf.*print)();
  return static_cast<std::int64_t>(text.take().size());
}

template <void (UnionFind::*print)()>
void BM_Listing(benchmark::State& state) {
  NullStdout quiet;
  UnionFind uf(static_cast<int>(state.range(0)), false);
  mixUp(uf);
  const std::int64_t bytes = listingBytes<print>(uf);
  for (auto _ : state) (uf.*print)();
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_Listing<&UnionFind::printParents>)
    ->Name("listing/printParents")
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Listing<&UnionFind::printGroups>)
    ->Name("listing/printGroups")
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// Everything the dialogue asks of the structure in one turn.
void BM_Turn(benchmark::State& state) {
  NullStdout quiet;
  const int n = static_cast<int>(state.range(0));
  UnionFind uf(n, false);
  mixUp(uf);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> node(0, n - 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(uf.countGroups());
    uf.printGroups();
    uf.printParents();
    const int a = node(random), b = node(random);
    uf.unify(a, b);
    benchmark::DoNotOptimize(uf.isConnected(a, b));
  }
}
BENCHMARK(BM_Turn)
    ->Name("turn")
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
