// SPDX-License-Identifier: MIT
// unionfind::components on 1, 2, 4, 8 and all threads against unifyAll on
// the same random pairs, each from nothing: construction (or the labels'
// allocation) is timed on both sides, since components makes its own.
// Each repetition times every contender once, in an order that alternates;
// the last, on all threads, writes to labels of the caller's, allocated with
// new int[n] (not touched before the call, as the vector form's are).
//
// usage: components_bench N PAIRS REPETITIONS
// Prints one JSON object: the hardware's threads, unifyAll's median ms, and
// for each thread count its median ms and the median, lowest and highest of
// its per-repetition ratios to unifyAll; the same for the caller's labels
// ("labels_").
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "Measure.h"

namespace {

volatile int sink;

double unifyAllSeconds(int n, const Pairs& pairs) {
  return secondsOf([&] {
    UnionFind uf(n, UnionFind::quiet);
    uf.unifyAll(pairs);
    sink = uf.groupCount;
  });
}

double componentsSeconds(int n, const Pairs& pairs, unsigned threads) {
  return secondsOf([&] {
    const std::vector<int> labels = unionfind::components(n, pairs, threads);
    sink = labels.back();
  });
}

double componentsIntoSeconds(int n, const Pairs& pairs, unsigned threads) {
  return secondsOf([&] {
    const auto size = static_cast<std::size_t>(n);
    const std::unique_ptr<int[]> labels(new int[size]);
    unionfind::components(n, pairs, std::span(labels.get(), size), threads);
    sink = labels[size - 1];
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: components_bench N PAIRS REPETITIONS\n", stderr);
    return 2;
  }
  const int n = std::atoi(argv[1]);
  const Pairs pairs =
      randomPairs(n, static_cast<std::size_t>(std::atol(argv[2])), 1);
  const int repetitions = std::atoi(argv[3]);
  const unsigned all = std::max(1u, std::thread::hardware_concurrency());
  std::vector<unsigned> counts;
  for (unsigned threads : {1u, 2u, 4u, 8u})
    if (threads < all) counts.push_back(threads);
  counts.push_back(all);

  // The contenders: each thread count, then the caller's labels on all.
  const std::size_t contenders = counts.size() + 1;
  const auto run = [&](std::size_t k) {
    return k < counts.size() ? componentsSeconds(n, pairs, counts[k])
                             : componentsIntoSeconds(n, pairs, all);
  };
  std::vector<double> base;
  std::vector<std::vector<double>> times(contenders);
  for (int rep = 0; rep < repetitions; ++rep) {
    if (rep % 2 == 0) base.push_back(unifyAllSeconds(n, pairs));
    for (std::size_t k = 0; k < contenders; ++k) {
      const std::size_t which = rep % 2 == 0 ? k : contenders - 1 - k;
      times[which].push_back(run(which));
    }
    if (rep % 2 != 0) base.push_back(unifyAllSeconds(n, pairs));
  }
  std::string json = "{\"hardware_threads\": " + std::to_string(all) +
                     ", \"unifyAll_ms\": " + std::to_string(median(base) * 1e3);
  for (std::size_t k = 0; k < contenders; ++k) {
    std::vector<double> ratios;
    for (int rep = 0; rep < repetitions; ++rep)
      ratios.push_back(times[k][rep] / base[rep]);
    const std::string key = k < counts.size()
                                ? "\"threads_" + std::to_string(counts[k])
                                : "\"labels_threads_" + std::to_string(all);
    json += ", " + key + "_ms\": " + std::to_string(median(times[k]) * 1e3) +
            ", " + key + "\": " + std::to_string(median(ratios)) + ", " + key +
            "_low\": " +
            std::to_string(*std::min_element(ratios.begin(), ratios.end())) +
            ", " + key + "_high\": " +
            std::to_string(*std::max_element(ratios.begin(), ratios.end()));
  }
  std::printf("%s}\n", (json).c_str());
  return 0;
}
