// UnionFind against Boost's disjoint_sets_with_storage on the same
// pre-generated operation sequences.
#include <benchmark/benchmark.h>

#include <boost/pending/disjoint_sets.hpp>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "StreamRedirect.h"
#include "UnionFind.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

struct Workload {
  Pairs unions;
  Pairs queries;
};

// n random unions followed by n random connectivity queries.
const Workload& randomWorkload(int n) {
  static std::map<int, Workload> cache;
  auto [it, fresh] = cache.try_emplace(n);
  if (fresh) {
    std::mt19937 random(n);
    std::uniform_int_distribution<int> node(0, n - 1);
    for (int i = 0; i < n; ++i)
      it->second.unions.emplace_back(node(random), node(random));
    for (int i = 0; i < n; ++i)
      it->second.queries.emplace_back(node(random), node(random));
  }
  return it->second;
}

// Root-to-root merges of equal-sized groups build binomial trees, the deepest
// union by size (or rank) allows; the queries then start from the leaves.
const Workload& balancedWorkload(int n) {
  static std::map<int, Workload> cache;
  auto [it, fresh] = cache.try_emplace(n);
  if (fresh) {
    for (int width = 1; width < n; width *= 2) {
      for (int a = 0; a + width < n; a += 2 * width)
        it->second.unions.emplace_back(a, a + width);
    }
    std::vector<int> depth(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
      depth[i] = __builtin_popcount(static_cast<unsigned>(i));
    std::vector<int> leaves(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) leaves[i] = i;
    std::stable_sort(leaves.begin(), leaves.end(),
                     [&](int a, int b) { return depth[a] > depth[b]; });
    for (int i = 0; i < n; ++i)
      it->second.queries.emplace_back(leaves[i], leaves[(i + 1) % n]);
  }
  return it->second;
}

template <const Workload& (*make)(int)>
void BM_UnionFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Workload& work = make(n);
  NullStdout quiet;
  for (auto _ : state) {
    state.PauseTiming();
    UnionFind uf(n, false);
    state.ResumeTiming();
    for (auto [a, b] : work.unions) uf.unify(a, b);
    bool all = true;
    for (auto [a, b] : work.queries) all &= uf.isConnected(a, b);
    benchmark::DoNotOptimize(all);
  }
  state.SetItemsProcessed(
      state.iterations() *
      static_cast<std::int64_t>(work.unions.size() + work.queries.size()));
}

template <const Workload& (*make)(int)>
void BM_Boost(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Workload& work = make(n);
  for (auto _ : state) {
    state.PauseTiming();
    boost::disjoint_sets_with_storage<> ds(static_cast<std::size_t>(n));
    state.ResumeTiming();
    for (auto [a, b] : work.unions) ds.union_set(a, b);
    bool all = true;
    for (auto [a, b] : work.queries) all &= ds.find_set(a) == ds.find_set(b);
    benchmark::DoNotOptimize(all);
  }
  state.SetItemsProcessed(
      state.iterations() *
      static_cast<std::int64_t>(work.unions.size() + work.queries.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : {1'000, 100'000, 1'000'000, 10'000'000}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_UnionFind<randomWorkload>)->Name("random/UnionFind")->Apply(sizes);
BENCHMARK(BM_Boost<randomWorkload>)->Name("random/Boost")->Apply(sizes);
BENCHMARK(BM_UnionFind<balancedWorkload>)
    ->Name("balanced/UnionFind")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Boost<balancedWorkload>)
    ->Name("balanced/Boost")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
