// SPDX-License-Identifier: MIT
// Measure: what the benchmarks that time their own runs share: random
// pairs, a stopwatch and a median.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <random>
#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<int, int>>;

// count pairs of nodes from 0 to n - 1, the same for the same seed.
inline Pairs randomPairs(int n, std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> node(0, n - 1);
  Pairs pairs(count);
  for (auto& pair : pairs) pair = {node(random), node(random)};
  return pairs;
}

// The seconds run() takes.
template <typename Run>
double secondsOf(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

inline double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2,
                   values.end());
  return values[values.size() / 2];
}
