// SPDX-License-Identifier: MIT
#include "RandomSession.h"

#include <cassert>
#include <numeric>
#include <random>
#include <vector>

std::string randomSessionInput(int nodes, std::uint32_t seed) {
  assert(nodes >= 1);
  std::mt19937 random(seed);
  // Which group each node is in, to know when one is left.
  std::vector<int> group(static_cast<std::size_t>(nodes));
  std::iota(group.begin(), group.end(), 0);
  std::string input = std::to_string(nodes) + "\n";
  for (int groups = nodes; groups > 1;) {
    // The engine's output taken modulo n, which is the same on every
    // platform, unlike a distribution's.
    const int a = static_cast<int>(random() % static_cast<unsigned>(nodes));
    const int b = static_cast<int>(random() % static_cast<unsigned>(nodes));
    input += std::to_string(a) + " " + std::to_string(b) + "\n";
    const int from = group[b], to = group[a];
    if (from == to) continue;
    for (int& g : group) g = g == from ? to : g;
    --groups;
  }
  return input;
}
