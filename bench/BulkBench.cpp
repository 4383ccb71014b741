// SPDX-License-Identifier: MIT
// The bulk members against a loop of single calls and against Boost's loop,
// and construction against Boost's, built as an ordinary caller builds (the
// header inlined at -O2, no link-time optimisation). Every iteration times
// each contender once, in an order that rotates, on the same pairs and from
// the same starting state; the counters give the medians of the per-
// iteration ratios.
#include <benchmark/benchmark.h>
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <array>
#include <boost/pending/disjoint_sets.hpp>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "Measure.h"
#include "StreamRedirect.h"

namespace {

using Boost = boost::disjoint_sets_with_storage<>;

// The pairs a run works through: random ones, at most two million of them,
// so that the largest sizes measure memory latency in a few seconds.
Pairs cappedPairs(int n, unsigned seed) {
  return randomPairs(n, static_cast<std::size_t>(std::min(n, 2'000'000)), seed);
}

// Times three contenders once each per iteration, rotating their order; each
// is a setup (not timed) and a timed part. Reports ns per pair and the
// median ratios of the first to the other two.
void compareThree(
    benchmark::State& state, std::size_t pairs,
    std::array<std::function<std::function<void()>()>, 3> setups) {
  std::array<std::vector<double>, 3> times;
  std::size_t round = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t which = (round + k) % 3;
      std::function<void()> timed;
      state.PauseTiming();
      timed = setups[which]();
      state.ResumeTiming();
      times[which].push_back(secondsOf(timed));
    }
    ++round;
  }
  std::vector<double> toLoop, toBoost;
  for (std::size_t i = 0; i < times[0].size(); ++i) {
    toLoop.push_back(times[0][i] / times[1][i]);
    toBoost.push_back(times[0][i] / times[2][i]);
  }
  const double count = static_cast<double>(pairs);
  state.counters["bulk_ns"] = median(times[0]) / count * 1e9;
  state.counters["loop_ns"] = median(times[1]) / count * 1e9;
  state.counters["boost_ns"] = median(times[2]) / count * 1e9;
  state.counters["bulk_to_loop"] = median(toLoop);
  state.counters["bulk_to_boost"] = median(toBoost);
}

void BM_Unions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Pairs pairs = cappedPairs(n, 1);
  NullStdout quiet;
  std::unique_ptr<UnionFind> uf;
  std::unique_ptr<Boost> ds;
  auto fresh = [&] {
    ds.reset();
    uf = std::make_unique<UnionFind>(n, false);
  };
  compareThree(state, pairs.size(),
               {[&]() -> std::function<void()> {
                  fresh();
                  return [&] { uf->unifyAll(pairs); };
                },
                [&]() -> std::function<void()> {
                  fresh();
                  return [&] {
                    for (auto [a, b] : pairs) uf->unify(a, b);
                  };
                },
                [&]() -> std::function<void()> {
                  uf.reset();
                  ds = std::make_unique<Boost>(static_cast<std::size_t>(n));
                  return [&] {
                    for (auto [a, b] : pairs) ds->union_set(a, b);
                  };
                }});
}

void BM_Queries(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Pairs unions = cappedPairs(n, 2);
  const Pairs queries = cappedPairs(n, 3);
  NullStdout quiet;
  // Each run starts from the same forest: a copy of one built once.
  UnionFind built(n, false);
  built.unifyAll(unions);
  Boost boostBuilt(static_cast<std::size_t>(n));
  for (auto [a, b] : unions) boostBuilt.union_set(a, b);
  std::unique_ptr<UnionFind> uf;
  std::unique_ptr<Boost> ds;
  std::vector<char> answers(queries.size());
  std::unique_ptr<bool[]> connected(new bool[queries.size()]);
  auto fresh = [&] {
    ds.reset();
    uf = std::make_unique<UnionFind>(n, false);
    std::memcpy(uf->parents.get(), built.parents.get(), sizeof(int) * n);
    std::memcpy(uf->groupSize.get(), built.groupSize.get(), sizeof(int) * n);
    uf->groupCount = built.groupCount;
  };
  compareThree(
      state, queries.size(),
      {[&]() -> std::function<void()> {
         fresh();
         return [&] {
           uf->isConnectedAll(queries, {connected.get(), queries.size()});
           benchmark::DoNotOptimize(connected[queries.size() / 2]);
         };
       },
       [&]() -> std::function<void()> {
         fresh();
         return [&] {
           for (std::size_t i = 0; i < queries.size(); ++i)
             connected[i] =
                 uf->isConnected(queries[i].first, queries[i].second);
           benchmark::DoNotOptimize(connected[queries.size() / 2]);
         };
       },
       [&]() -> std::function<void()> {
         uf.reset();
         ds = std::make_unique<Boost>(boostBuilt);
         return [&] {
           for (std::size_t i = 0; i < queries.size(); ++i)
             connected[i] = ds->find_set(queries[i].first) ==
                            ds->find_set(queries[i].second);
           benchmark::DoNotOptimize(connected[queries.size() / 2]);
         };
       }});
}

// Construction and the first touch of every page, against Boost's; each
// structure's destruction comes after its time is taken.
void BM_Construction(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  NullStdout quiet;
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  std::vector<double> ratios, ours, theirs;
  for (auto _ : state) {
    double one = 0, other = 0;
    auto runOurs = [&] {
      const auto start = Clock::now();
      UnionFind uf(n, false);
      one = since(start);
      benchmark::DoNotOptimize(uf.parents[n / 2]);
    };
    auto runBoost = [&] {
      const auto start = Clock::now();
      Boost ds(static_cast<std::size_t>(n));
      other = since(start);
      benchmark::DoNotOptimize(ds.find_set(n / 2));
    };
    if (ratios.size() % 2 == 0) {
      runOurs();
      runBoost();
    } else {
      runBoost();
      runOurs();
    }
    ours.push_back(one);
    theirs.push_back(other);
    ratios.push_back(one / other);
  }
  state.counters["unionfind_ms"] = median(ours) * 1e3;
  state.counters["boost_ms"] = median(theirs) * 1e3;
  state.counters["ratio"] = median(ratios);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : {1'000, 100'000, 1'000'000, 10'000'000, 30'000'000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Unions)->Name("unions")->Apply(sizes);
BENCHMARK(BM_Queries)->Name("queries")->Apply(sizes);
BENCHMARK(BM_Construction)->Name("construction")->Apply(sizes);

}  // namespace
