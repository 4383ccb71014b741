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
// ("labels_"); and the floor's ("floor_"), with its phases' medians.
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <barrier>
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

// The floor on the given threads: the loads and stores components cannot
// do without, made with none waiting for another. Into labels from new
// int[n], untouched: each thread first touches its share of them (every
// node its own root), then reads its share of the pairs and both nodes'
// links (random loads in the 4n-byte array, each prefetched kAhead pairs
// before), then reads and stores each of its share of the labels. The
// threads start once and meet at a barrier between the phases, whose ends
// are the seconds returned: start, pairs, labels.
constexpr std::size_t kAhead = 16;

std::vector<double> floorSeconds(int n, const Pairs& pairs, unsigned threads) {
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> ends(3);
  const auto start = std::chrono::steady_clock::now();
  const std::unique_ptr<int[]> labels(new int[size]);
  int* parent = labels.get();
  std::barrier phaseDone(threads, [&, phase = 0]() mutable noexcept {
    ends[phase++] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
  });
  const auto share = [threads](std::size_t count, unsigned t) {
    return std::pair(count * t / threads, count * (t + 1) / threads);
  };
  std::vector<long> sums(threads);
  const auto work = [&](unsigned t) {
    const auto [nodesBegin, nodesEnd] = share(size, t);
    for (std::size_t x = nodesBegin; x < nodesEnd; ++x)
      parent[x] = static_cast<int>(x);
    phaseDone.arrive_and_wait();
    const auto [pairsBegin, pairsEnd] = share(pairs.size(), t);
    long sum = 0;
    for (std::size_t i = pairsBegin; i < pairsEnd; ++i) {
      if (i + kAhead < pairsEnd) {
        __builtin_prefetch(parent + pairs[i + kAhead].first);
        __builtin_prefetch(parent + pairs[i + kAhead].second);
      }
      sum += parent[pairs[i].first] + parent[pairs[i].second];
    }
    phaseDone.arrive_and_wait();
    for (std::size_t x = nodesBegin; x < nodesEnd; ++x)
      parent[x] = parent[x] + static_cast<int>(sum & 1);
    sums[t] = sum;
    phaseDone.arrive_and_wait();
  };
  std::vector<std::thread> others;
  for (unsigned t = 1; t < threads; ++t) others.emplace_back(work, t);
  work(0);
  for (std::thread& thread : others) thread.join();
  sink = labels[size - 1] + static_cast<int>(sums[0]);
  return {ends[0], ends[1] - ends[0], ends[2] - ends[1]};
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

  // The contenders: each thread count, then the caller's labels on all,
  // then the floor on one thread and on all, whose phases are kept apart.
  const std::size_t floors = counts.size() + 1;
  const std::size_t contenders = floors + 2;
  std::vector<std::vector<std::vector<double>>> phases(2);
  const auto floorOn = [&](unsigned threads, std::size_t which) {
    // Timed whole, as the contenders are: the labels' release included.
    std::vector<double> phase;
    const double seconds =
        secondsOf([&] { phase = floorSeconds(n, pairs, threads); });
    phases[which].push_back(phase);
    return seconds;
  };
  const auto run = [&](std::size_t k) {
    if (k < counts.size()) return componentsSeconds(n, pairs, counts[k]);
    if (k == counts.size()) return componentsIntoSeconds(n, pairs, all);
    return k == floors ? floorOn(1, 0) : floorOn(all, 1);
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
    const std::string key =
        k < counts.size()    ? "\"threads_" + std::to_string(counts[k])
        : k == counts.size() ? "\"labels_threads_" + std::to_string(all)
        : k == floors        ? std::string("\"floor_threads_1")
                             : "\"floor_threads_" + std::to_string(all);
    json += ", " + key + "_ms\": " + std::to_string(median(times[k]) * 1e3) +
            ", " + key + "\": " + std::to_string(median(ratios)) + ", " + key +
            "_low\": " +
            std::to_string(*std::min_element(ratios.begin(), ratios.end())) +
            ", " + key + "_high\": " +
            std::to_string(*std::max_element(ratios.begin(), ratios.end()));
  }
  const char* const phaseNames[] = {"start", "pairs", "labels"};
  for (std::size_t which = 0; which < 2; ++which)
    for (std::size_t p = 0; p < 3; ++p) {
      std::vector<double> times;
      for (const std::vector<double>& phase : phases[which])
        times.push_back(phase[p]);
      json += ", \"floor_threads_" + std::to_string(which == 0 ? 1 : all) +
              "_" + phaseNames[p] +
              "_ms\": " + std::to_string(median(times) * 1e3);
    }
  std::printf("%s}\n", json.c_str());
  return 0;
}
