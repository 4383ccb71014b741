// SPDX-License-Identifier: MIT
// The class as a caller that links the installed library uses it (the
// header inlined into the caller, UnionFind.cpp compiled apart, no link-time
// optimisation), against three peers compiled into the same caller with the
// same flags: Boost's disjoint_sets<int*, int*> over two std::vector<int>
// (its strongest configuration, as its careful users set it up), the
// one-array union by size that competitive programmers write (a parent or a
// negative size in one int array), and Boost's default
// disjoint_sets_with_storage<> (std::size_t parents and ranks).
// It is built twice, at -O2 and at -O3 -march=native.
//
// usage: caller_bench operations|bulk|sweep N REPETITIONS
//   operations  a loop of N random unify calls, then a loop of N random
//               isConnected calls, each timed on its own
//   bulk        unifyAll and isConnectedAll on those pairs, m = N, against
//               the peers' loops and the class's own loops; and the check of
//               the pairs the bulk members make first, alone; then, on a
//               second line, the pointer-chase floor at n
//   sweep       the bulk members against Boost over int arrays alone
// Built a third time at -O2 with UNIONFIND_HARDENED, for what the hardened
// mode's checks cost the loops.
// Each repetition times every contender once, in an order that alternates,
// from fresh structures built outside the timing, as many rounds of each as
// make the class's shorter loop last 20 ms. Prints one JSON object:
// each contender's median ns per pair, and the medians of the
// per-repetition ratios.
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <boost/pending/disjoint_sets.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BoostInts.h"
#include "Measure.h"

namespace {

using BoostStorage = boost::disjoint_sets_with_storage<>;

// Union by size with full compression in one array, as competitive
// programmers write it: a root holds minus its group's size.
class OneArray {
 public:
  explicit OneArray(int n) : link_(static_cast<std::size_t>(n), -1) {}
  int find_set(int a) {
    int root = a;
    while (link_[root] >= 0) root = link_[root];
    while (link_[a] >= 0 && link_[a] != root) a = std::exchange(link_[a], root);
    return root;
  }
  void union_set(int a, int b) {
    int x = find_set(a), y = find_set(b);
    if (x == y) return;
    if (link_[x] > link_[y]) std::swap(x, y);
    link_[x] += link_[y];
    link_[y] = x;
  }

 private:
  std::vector<int> link_;
};

// Defeats dead-code elimination of a result.
volatile long sink;

// Each contender's run, as a caller writes it: a structure of its own, built
// outside the timing, then each part timed; rounds times over, each round on
// a fresh structure, so that a repetition of a small n lasts long enough for
// its time to mean something. Returns the parts' seconds, summed.
using Times = std::vector<double>;
int rounds = 1;

// The pair lists the rounds take in turn. Where a list is short, one list
// replayed every round would be learnt by the branch predictor (at 10^3
// nodes Boost's union took 4.1 ns so, and 14 on fresh pairs), so small
// sizes draw a pool of lists, up to 2^21 pairs in all.
using Pool = std::vector<Pairs>;
Pool poolOf(int n, unsigned seed) {
  const std::size_t lists = std::max<std::size_t>(1, (1u << 21) / n);
  Pool pool;
  for (std::size_t k = 0; k < lists; ++k)
    pool.push_back(randomPairs(n, static_cast<std::size_t>(n),
                               seed + 1000 * static_cast<unsigned>(k)));
  return pool;
}
const Pairs& listOf(const Pool& pool, int round) {
  return pool[static_cast<std::size_t>(round) % pool.size()];
}

Times ourLoops(int n, const Pool& unions, const Pool& queries) {
  Times times(2, 0.0);
  for (int round = 0; round < rounds; ++round) {
    UnionFind uf(n, UnionFind::quiet);
    times[0] += secondsOf([&] {
      for (auto [a, b] : listOf(unions, round)) uf.unify(a, b);
    });
    times[1] += secondsOf([&] {
      long connected = 0;
      for (auto [a, b] : listOf(queries, round))
        connected += uf.isConnected(a, b);
      sink = connected;
    });
  }
  return times;
}

Times ourBulk(int n, const Pool& unions, const Pool& queries) {
  const std::size_t count = queries[0].size();
  const auto answers = std::make_unique<bool[]>(count);
  Times times(2, 0.0);
  for (int round = 0; round < rounds; ++round) {
    UnionFind uf(n, UnionFind::quiet);
    times[0] += secondsOf([&] { uf.unifyAll(listOf(unions, round)); });
    times[1] += secondsOf([&] {
      uf.isConnectedAll(listOf(queries, round),
                        std::span(answers.get(), count));
    });
  }
  sink = answers[0];
  return times;
}

// The bulk members' check of their pairs, alone: what it adds to them.
Times ourChecks(int n, const Pool& unions, const Pool& queries) {
  Times times(2, 0.0);
  for (int round = 0; round < rounds; ++round) {
    times[0] += secondsOf([&] {
      unionfind_detail::checkPairs("UnionFind", "unifyAll",
                                   listOf(unions, round), n);
    });
    times[1] += secondsOf([&] {
      unionfind_detail::checkPairs("UnionFind", "isConnectedAll",
                                   listOf(queries, round), n);
    });
  }
  return times;
}

template <typename Peer>
Times peerLoops(int n, const Pool& unions, const Pool& queries) {
  Times times(2, 0.0);
  for (int round = 0; round < rounds; ++round) {
    Peer ds(n);
    times[0] += secondsOf([&] {
      for (auto [a, b] : listOf(unions, round)) ds.union_set(a, b);
    });
    times[1] += secondsOf([&] {
      long connected = 0;
      for (auto [a, b] : listOf(queries, round))
        connected += ds.find_set(a) == ds.find_set(b);
      sink = connected;
    });
  }
  return times;
}

// The rounds that make the shorter of the class's two loops last at least
// 20 ms a repetition, judged from one run.
int roundsFor(int n, const Pool& unions, const Pool& queries) {
  const Times once = ourLoops(n, unions, queries);
  const double shortest = std::max(1e-9, std::min(once[0], once[1]));
  return static_cast<int>(std::clamp(std::ceil(0.020 / shortest), 1.0, 1e6));
}

// The memory system's pace at n nodes: the ns a load takes when it waits
// for the one before (chains = 1) and when that many independent chains
// are walked at once, through a cycle over n ints in random order (as
// large as the parent array), each load a miss once the array outgrows
// the caches.
double chaseNs(int n, int chains) {
  std::vector<int> next(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) next[i] = i;
  std::mt19937 random(3);
  for (int i = n - 1; i > 0; --i)  // Sattolo's shuffle: one cycle
    std::swap(next[i],
              next[std::uniform_int_distribution<int>(0, i - 1)(random)]);
  std::vector<int> at(static_cast<std::size_t>(chains));
  for (int c = 0; c < chains; ++c)
    at[c] = static_cast<int>(static_cast<long long>(n) * c / chains);
  const long loads = std::max<long>(4'000'000, n / 2);
  const long steps = loads / chains;
  const double seconds = secondsOf([&] {
    for (long step = 0; step < steps; ++step)
      for (int& node : at) node = next[node];
  });
  long sum = 0;
  for (int node : at) sum += node;
  sink = sum;
  return seconds / static_cast<double>(steps * chains) * 1e9;
}

// Every load the loops make, in their order: each node whose parent link
// a find reads, as its index, and each group size a merge reads, as n plus
// its index. Read off a structure of the class's own as each find walks it
// (before the find itself, so that the next sees the path compressed); the
// queries are made on the forest the unions leave.
struct LoopLoads {
  std::vector<int> unions, queries;
};

LoopLoads loadsOf(int n, const Pairs& unions, const Pairs& queries) {
  UnionFind uf(n, UnionFind::quiet);
  LoopLoads loads;
  auto find = [&](int a, std::vector<int>& trace) {
    for (int node = a;; node = uf.parents[node]) {
      trace.push_back(node);
      if (uf.parents[node] == node) break;
    }
    return uf.getGroup(a);
  };
  for (auto [a, b] : unions) {
    const int rootA = find(a, loads.unions), rootB = find(b, loads.unions);
    if (rootA == rootB) continue;
    loads.unions.push_back(n + rootA);
    loads.unions.push_back(n + rootB);
    uf.unify(rootA, rootB);
  }
  for (auto [a, b] : queries) {
    find(a, loads.queries);
    find(b, loads.queries);
  }
  return loads;
}

// Each replayed load is prefetched this many loads before it is made: at
// 10^7 nodes 16 took 23.1 ns a query, 32 took 18.7, 64 took 18.3 and 128
// 18.9.
constexpr std::size_t kReplayAhead = 64;

// The seconds it takes to make the given loads, in order, from arrays of
// n ints each, none waiting for another.
double replaySeconds(int n, const std::vector<int>& loads) {
  const auto arrays = std::make_unique<int[]>(2 * static_cast<std::size_t>(n));
  const int* base = arrays.get();
  long sum = 0;
  const std::size_t count = loads.size();
  const double seconds = secondsOf([&] {
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kReplayAhead < count)
        __builtin_prefetch(base + loads[i + kReplayAhead]);
      sum += base[loads[i]];
    }
  });
  sink = sum;
  return seconds;
}

// The floor a bulk member could reach: the loops' own loads (not their
// stores), made in their order with none waiting for another, as the
// memory system would serve them if every link were known in advance.
// Printed per pair, with the loads a pair makes and the ns of a load that
// waits for the one before (one chain) and of one among 32 chains walked
// at once.
void printFloor(int n, const Pairs& unions, const Pairs& queries,
                int repetitions) {
  const LoopLoads loads = loadsOf(n, unions, queries);
  std::vector<double> one, wide, unionFloor, queryFloor;
  constexpr int kWide = 32;
  for (int rep = 0; rep < repetitions; ++rep) {
    one.push_back(chaseNs(n, 1));
    wide.push_back(chaseNs(n, kWide));
    unionFloor.push_back(replaySeconds(n, loads.unions));
    queryFloor.push_back(replaySeconds(n, loads.queries));
  }
  const auto perPair = [](double seconds, const Pairs& pairs) {
    return seconds / static_cast<double>(pairs.size()) * 1e9;
  };
  std::printf(
      "{\"chase_1_ns\": %g, \"chase_%d_ns\": %g, \"unify_loads\": %g, "
      "\"isConnected_loads\": %g, \"floor.unify_ns\": %g, "
      "\"floor.isConnected_ns\": %g}\n",
      median(one), kWide, median(wide),
      static_cast<double>(loads.unions.size()) / unions.size(),
      static_cast<double>(loads.queries.size()) / queries.size(),
      perPair(median(unionFloor), unions),
      perPair(median(queryFloor), queries));
}

struct Contender {
  const char* name;
  Times (*run)(int, const Pool&, const Pool&);
};

// Runs every contender once a repetition, in an order that alternates, and
// prints each part's median ns per pair and the medians of the first
// contender's per-repetition ratios to each other one.
void compare(const std::vector<Contender>& contenders, int n,
             const Pool& unions, const Pool& queries, int repetitions) {
  const char* const parts[] = {"unify", "isConnected"};
  std::vector<std::vector<Times>> times(contenders.size());
  for (int rep = 0; rep < repetitions; ++rep) {
    for (std::size_t k = 0; k < contenders.size(); ++k) {
      const std::size_t which = rep % 2 == 0 ? k : contenders.size() - 1 - k;
      times[which].push_back(contenders[which].run(n, unions, queries));
    }
  }
  std::ostringstream json;
  json << "{";
  const char* comma = "";
  for (std::size_t c = 0; c < contenders.size(); ++c) {
    for (std::size_t part = 0; part < 2; ++part) {
      std::vector<double> seconds;
      for (const Times& rep : times[c]) seconds.push_back(rep[part]);
      json << comma << "\"" << contenders[c].name << "." << parts[part]
           << "_ns\": "
           << median(seconds) / static_cast<double>(unions[0].size()) / rounds *
                  1e9;
      comma = ", ";
    }
  }
  for (std::size_t other = 1; other < contenders.size(); ++other) {
    for (std::size_t part = 0; part < 2; ++part) {
      std::vector<double> ratios;
      for (int rep = 0; rep < repetitions; ++rep)
        ratios.push_back(times[0][rep][part] / times[other][rep][part]);
      const std::string key =
          std::string(parts[part]) + "_to_" + contenders[other].name;
      json << ", \"" << key << "\": " << median(ratios) << ", \"" << key
           << "_low\": " << *std::min_element(ratios.begin(), ratios.end())
           << ", \"" << key
           << "_high\": " << *std::max_element(ratios.begin(), ratios.end());
    }
  }
  json << ", \"rounds\": " << rounds << "}\n";
  std::fputs(json.str().c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: caller_bench operations|bulk|sweep N REPETITIONS\n",
               stderr);
    return 2;
  }
  const std::string mode = argv[1];
  const int n = std::atoi(argv[2]);
  const int repetitions = std::atoi(argv[3]);
  const Pool unions = poolOf(n, 1), queries = poolOf(n, 2);
  rounds = roundsFor(n, unions, queries);
  if (mode == "operations") {
    compare({{"unionfind", ourLoops},
             {"boost_int", peerLoops<BoostInts>},
             {"one_array", peerLoops<OneArray>},
             {"boost", peerLoops<BoostStorage>}},
            n, unions, queries, repetitions);
  } else if (mode == "bulk") {
    compare({{"bulk", ourBulk},
             {"loop", ourLoops},
             {"boost_int", peerLoops<BoostInts>},
             {"boost", peerLoops<BoostStorage>},
             {"checks", ourChecks}},
            n, unions, queries, repetitions);
    printFloor(n, unions[0], queries[0], repetitions);
  } else if (mode == "sweep") {
    compare({{"bulk", ourBulk}, {"boost_int", peerLoops<BoostInts>}}, n, unions,
            queries, repetitions);
  } else {
    std::fputs("caller_bench: the mode is operations, bulk or sweep\n", stderr);
    return 2;
  }
  return 0;
}
