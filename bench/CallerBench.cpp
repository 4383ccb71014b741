// SPDX-License-Identifier: MIT
// The class as a caller that links the installed library uses it (the
// header inlined into the caller, UnionFind.cpp compiled apart, no link-time
// optimisation), against Boost's disjoint_sets_with_storage<> (size_t
// parents and ranks) compiled into the same caller with the same flags.
// It is built twice, at -O2 and at -O3 -march=native.
//
// usage: caller_bench operations|bulk N REPETITIONS
//   operations  a loop of N random unify calls, then a loop of N random
//               isConnected calls, each timed on its own
//   bulk        unifyAll and isConnectedAll on those pairs, m = N, against
//               Boost's loops and the class's own loops; and the check of
//               the pairs the bulk members make first, alone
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

#include "Measure.h"

namespace {

using Boost = boost::disjoint_sets_with_storage<>;

// Defeats dead-code elimination of a result.
volatile long sink;

// Each contender's run, as a caller writes it: a structure of its own, built
// outside the timing, then each part timed; rounds times over, each round on
// a fresh structure, so that a repetition of a small n lasts long enough for
// its time to mean something. Returns the parts' seconds, summed.
using Times = std::vector<double>;
int rounds = 1;

Times ourLoops(int n, const Pairs& unions, const Pairs& queries) {
  Times times(2, 0.0);
  for (int round = 0; round < rounds; ++round) {
    UnionFind uf(n, UnionFind::quiet);
    times[0] += secondsOf([&] {
      for (auto [a, b] : unions) uf.unify(a, b);
    });
    times[1] += secondsOf([&] {
      long connected = 0;
      for (auto [a, b] : queries) connected += uf.isConnected(a, b);
      sink = connected;
    });
  }
  return times;
}

Times ourBulk(int n, const Pairs& unions, const Pairs& queries) {
  const auto answers = std::make_unique<bool[]>(queries.size());
  Times times(2, 0.0);
  for (int round = 0; round < rounds; ++round) {
    UnionFind uf(n, UnionFind::quiet);
    times[0] += secondsOf([&] { uf.unifyAll(unions); });
    times[1] += secondsOf([&] {
      uf.isConnectedAll(queries, std::span(answers.get(), queries.size()));
    });
  }
  sink = answers[0];
  return times;
}

// The bulk members' check of their pairs, alone: what it adds to them.
Times ourChecks(int n, const Pairs& unions, const Pairs& queries) {
  Times times(2, 0.0);
  for (int round = 0; round < rounds; ++round) {
    times[0] +=
        secondsOf([&] { unionfind_detail::checkPairs("unifyAll", unions, n); });
    times[1] += secondsOf(
        [&] { unionfind_detail::checkPairs("isConnectedAll", queries, n); });
  }
  return times;
}

Times boostLoops(int n, const Pairs& unions, const Pairs& queries) {
  Times times(2, 0.0);
  for (int round = 0; round < rounds; ++round) {
    Boost ds(static_cast<std::size_t>(n));
    times[0] += secondsOf([&] {
      for (auto [a, b] : unions) ds.union_set(a, b);
    });
    times[1] += secondsOf([&] {
      long connected = 0;
      for (auto [a, b] : queries) connected += ds.find_set(a) == ds.find_set(b);
      sink = connected;
    });
  }
  return times;
}

// The rounds that make the shorter of the class's two loops last at least
// 20 ms a repetition, judged from one run.
int roundsFor(int n, const Pairs& unions, const Pairs& queries) {
  const Times once = ourLoops(n, unions, queries);
  const double shortest = std::max(1e-9, std::min(once[0], once[1]));
  return static_cast<int>(std::clamp(std::ceil(0.020 / shortest), 1.0, 1e6));
}

struct Contender {
  const char* name;
  Times (*run)(int, const Pairs&, const Pairs&);
};

// Runs every contender once a repetition, in an order that alternates, and
// prints each part's median ns per pair and the medians of the first
// contender's per-repetition ratios to each other one.
void compare(const std::vector<Contender>& contenders, int n,
             const Pairs& unions, const Pairs& queries, int repetitions) {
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
           << median(seconds) / static_cast<double>(unions.size()) / rounds *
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
    std::fputs("usage: caller_bench operations|bulk N REPETITIONS\n", stderr);
    return 2;
  }
  const std::string mode = argv[1];
  const int n = std::atoi(argv[2]);
  const int repetitions = std::atoi(argv[3]);
  const auto count = static_cast<std::size_t>(n);
  const Pairs unions = randomPairs(n, count, 1),
              queries = randomPairs(n, count, 2);
  rounds = roundsFor(n, unions, queries);
  if (mode == "operations") {
    compare({{"unionfind", ourLoops}, {"boost", boostLoops}}, n, unions,
            queries, repetitions);
  } else if (mode == "bulk") {
    compare({{"bulk", ourBulk},
             {"loop", ourLoops},
             {"boost", boostLoops},
             {"checks", ourChecks}},
            n, unions, queries, repetitions);
  } else {
    std::fputs("caller_bench: the mode is operations or bulk\n", stderr);
    return 2;
  }
  return 0;
}
