// SPDX-License-Identifier: MIT
// UnionFind against Boost's disjoint_sets_with_storage on the same
// pre-generated operation sequences, construction included. Each iteration
// times one run of each, in alternating order, so that both see the same
// machine; the counters give each one's time per operation and, as the
// repetition's ratio, the median of the pairs' ratios, which a burst of load
// on a shared machine moves far less than a ratio of sums.
#include <benchmark/benchmark.h>
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <boost/pending/disjoint_sets.hpp>
#include <chrono>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "StreamRedirect.h"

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
    std::mt19937 random(static_cast<unsigned>(n));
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
    std::vector<int> leaves(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) leaves[i] = i;
    std::stable_sort(leaves.begin(), leaves.end(), [](int a, int b) {
      return __builtin_popcount(static_cast<unsigned>(a)) >
             __builtin_popcount(static_cast<unsigned>(b));
    });
    for (int i = 0; i < n; ++i)
      it->second.queries.emplace_back(leaves[i], leaves[(i + 1) % n]);
  }
  return it->second;
}

bool runUnionFind(const Workload& work, int n) {
  UnionFind uf(n, false);
  for (auto [a, b] : work.unions) uf.unify(a, b);
  bool all = true;
  for (auto [a, b] : work.queries) all &= uf.isConnected(a, b);
  return all;
}

bool runBoost(const Workload& work, int n) {
  boost::disjoint_sets_with_storage<> ds(static_cast<std::size_t>(n));
  for (auto [a, b] : work.unions) ds.union_set(a, b);
  bool all = true;
  for (auto [a, b] : work.queries) all &= ds.find_set(a) == ds.find_set(b);
  return all;
}

template <typename Run>
double secondsOf(Run run) {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(run());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

template <const Workload& (*make)(int)>
void BM_Compare(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Workload& work = make(n);
  const double ops =
      static_cast<double>(work.unions.size() + work.queries.size());
  NullStdout quiet;
  double ours = 0, boost = 0;
  std::vector<double> ratios;
  for (auto _ : state) {
    double one, other;
    if (ratios.size() % 2 == 0) {
      one = secondsOf([&] { return runUnionFind(work, n); });
      other = secondsOf([&] { return runBoost(work, n); });
    } else {
      other = secondsOf([&] { return runBoost(work, n); });
      one = secondsOf([&] { return runUnionFind(work, n); });
    }
    ours += one;
    boost += other;
    ratios.push_back(one / other);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["unionfind_ns"] = ours / runs / ops * 1e9;
  state.counters["boost_ns"] = boost / runs / ops * 1e9;
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2,
                   ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
}

BENCHMARK(BM_Compare<randomWorkload>)
    ->Name("random")
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compare<balancedWorkload>)
    ->Name("balanced")
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
