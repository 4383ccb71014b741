// SPDX-License-Identifier: MIT
// Site percolation on an L×L square lattice by Newman and Ziff's method, as a
// physicist's Monte Carlo uses the class: the sites are occupied one at a
// time in random order, each joined to its occupied neighbours, until a
// cluster spans the lattice from top to bottom. The occupied fraction at
// that moment, averaged over samples, estimates the threshold, 0.592746
// (Newman and Ziff, 2000). Boost's disjoint sets over int arrays, as its
// careful users set them up, run the same samples, each sample timed for
// both, in an order that alternates. Two clients:
// - plain: each side builds a structure for each sample and calls its plain
//   union and query alone, the same work on both sides;
// - tracking (the default): one structure serves every sample, through
//   reset(), and the largest cluster is tracked, the class by getGroupSize
//   and Boost by a third array of sizes kept beside it.
//
// usage: percolation L SAMPLES REPETITIONS [plain]
// Prints one JSON object: the estimate and its standard error, the largest
// cluster's share of the lattice at spanning, each side's ns a site, and the
// median, lowest and highest of the per-repetition ratios of the class's
// time to Boost's.
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <boost/pending/disjoint_sets.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// What a sample finds: when a cluster first spans, and the largest then.
struct Spanning {
  int sites;
  int largest;
  bool operator==(const Spanning&) const = default;
};

// The lattice's sites, then a virtual site joined to the top row and one
// joined to the bottom row.
class Lattice {
 public:
  explicit Lattice(int side)
      : side_(side), occupied_(static_cast<std::size_t>(side) * side) {}
  int sites() const { return side_ * side_; }
  int top() const { return sites(); }
  int bottom() const { return sites() + 1; }

  // Occupies the sites in order, joining each through clusters, until top
  // and bottom meet.
  template <typename Clusters>
  Spanning percolate(const std::vector<int>& order, Clusters& clusters) {
    std::fill(occupied_.begin(), occupied_.end(), false);
    int largest = 0;
    for (int k = 0; k < sites(); ++k) {
      const int site = order[k];
      occupied_[site] = true;
      const int row = site / side_, column = site % side_;
      if (row == 0) clusters.join(site, top());
      if (row == side_ - 1) clusters.join(site, bottom());
      if (column > 0 && occupied_[site - 1]) clusters.join(site, site - 1);
      if (column < side_ - 1 && occupied_[site + 1])
        clusters.join(site, site + 1);
      if (row > 0 && occupied_[site - side_]) clusters.join(site, site - side_);
      if (row < side_ - 1 && occupied_[site + side_])
        clusters.join(site, site + side_);
      if constexpr (Clusters::kTracksLargest)
        largest = std::max(largest, clusters.sizeOf(site));
      if (clusters.connected(top(), bottom())) return {k + 1, largest};
    }
    return {sites(), largest};
  }

 private:
  int side_;
  std::vector<bool> occupied_;
};

// The class, one structure for every sample.
class OurClusters {
 public:
  static constexpr bool kTracksLargest = true;
  explicit OurClusters(int nodes) : uf_(nodes, UnionFind::quiet) {}
  void start() { uf_.reset(); }
  void join(int a, int b) { uf_.unify(a, b); }
  int sizeOf(int a) { return uf_.getGroupSize(a); }
  bool connected(int a, int b) { return uf_.isConnected(a, b); }

 private:
  UnionFind uf_;
};

// Boost over int arrays, with the sizes kept beside it, as a careful user
// keeps them (Boost links by rank and keeps no sizes).
class BoostClusters {
 public:
  static constexpr bool kTracksLargest = true;
  explicit BoostClusters(int nodes)
      : parent_(static_cast<std::size_t>(nodes)),
        rank_(parent_.size()),
        size_(parent_.size()),
        sets_(rank_.data(), parent_.data()) {}
  void start() {
    std::iota(parent_.begin(), parent_.end(), 0);
    std::fill(rank_.begin(), rank_.end(), 0);
    std::fill(size_.begin(), size_.end(), 1);
  }
  void join(int a, int b) {
    const int rootA = sets_.find_set(a), rootB = sets_.find_set(b);
    if (rootA == rootB) return;
    sets_.link(rootA, rootB);
    const int root = parent_[rootA] == rootA ? rootA : rootB;
    size_[root] = size_[rootA] + size_[rootB];
  }
  int sizeOf(int a) { return size_[sets_.find_set(a)]; }
  bool connected(int a, int b) {
    return sets_.find_set(a) == sets_.find_set(b);
  }

 private:
  std::vector<int> parent_, rank_, size_;
  boost::disjoint_sets<int*, int*> sets_;
};

// The class built for a sample, plain unify and isConnected. The plain
// clients' calls are always inlined, on both sides, as the calls a client
// writes in its own loop are: a wrapper called out of line is given the
// structure's address (GCC outlines it where the loop calls it six times).
class PlainOurs {
 public:
  static constexpr bool kTracksLargest = false;
  explicit PlainOurs(int nodes) : uf_(nodes, UnionFind::quiet) {}
  void start() {}
  [[gnu::always_inline]] void join(int a, int b) { uf_.unify(a, b); }
  [[gnu::always_inline]] bool connected(int a, int b) {
    return uf_.isConnected(a, b);
  }

 private:
  UnionFind uf_;
};

// Boost over int arrays built for a sample, plain union_set and find_set.
class PlainBoost {
 public:
  static constexpr bool kTracksLargest = false;
  explicit PlainBoost(int nodes)
      : parent_(static_cast<std::size_t>(nodes)),
        rank_(parent_.size()),
        sets_(rank_.data(), parent_.data()) {
    for (int i = 0; i < nodes; ++i) sets_.make_set(i);
  }
  void start() {}
  [[gnu::always_inline]] void join(int a, int b) { sets_.union_set(a, b); }
  [[gnu::always_inline]] bool connected(int a, int b) {
    return sets_.find_set(a) == sets_.find_set(b);
  }

 private:
  std::vector<int> parent_, rank_;
  boost::disjoint_sets<int*, int*> sets_;
};

// One sample, timed: on the structure that serves every sample, reset first,
// or, for a plain client, on one built for it where the sample is run, as
// such a client writes it (a local structure, whose fields the compiler may
// keep in registers).
template <typename Clusters>
double timed(Lattice& lattice, const std::vector<int>& order, Clusters& reused,
             Spanning& found) {
  const auto start = std::chrono::steady_clock::now();
  if constexpr (Clusters::kTracksLargest) {
    reused.start();
    found = lattice.percolate(order, reused);
  } else {
    Clusters clusters(lattice.sites() + 2);
    found = lattice.percolate(order, clusters);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2,
                   values.end());
  return values[values.size() / 2];
}

// Runs the study with the two sides' clusters, printing its JSON object;
// returns whether the sides agreed on every sample.
template <typename Ours, typename Theirs>
bool study(int side, int samples, int repetitions) {
  Lattice lattice(side);
  Ours ours(lattice.sites() + 2);
  Theirs boost(lattice.sites() + 2);
  std::vector<int> order(static_cast<std::size_t>(lattice.sites()));
  std::mt19937_64 random(42);
  double sum = 0, squares = 0, largest = 0, ourTotal = 0, boostTotal = 0;
  std::vector<double> ratios;
  bool agree = true;
  for (int rep = 0; rep < repetitions; ++rep) {
    double ourTime = 0, boostTime = 0;
    for (int sample = 0; sample < samples; ++sample) {
      std::iota(order.begin(), order.end(), 0);
      std::shuffle(order.begin(), order.end(), random);
      Spanning ourFind{}, boostFind{};
      if (sample % 2 == 0) {
        ourTime += timed(lattice, order, ours, ourFind);
        boostTime += timed(lattice, order, boost, boostFind);
      } else {
        boostTime += timed(lattice, order, boost, boostFind);
        ourTime += timed(lattice, order, ours, ourFind);
      }
      agree = agree && ourFind == boostFind;
      const double p = static_cast<double>(ourFind.sites) / lattice.sites();
      sum += p;
      squares += p * p;
      largest += static_cast<double>(ourFind.largest) / lattice.sites();
    }
    ratios.push_back(ourTime / boostTime);
    ourTotal += ourTime;
    boostTotal += boostTime;
  }
  const double count = static_cast<double>(samples) * repetitions;
  const double mean = sum / count;
  const double error = std::sqrt((squares / count - mean * mean) / count);
  // The sites each side occupied, to spanning, on average a sample.
  const double sites = mean * lattice.sites() * count;
  std::printf(
      "{\"L\": %d, \"samples\": %.0f, \"threshold\": %.6f, "
      "\"threshold_error\": %.6f, \"published\": 0.592746, "
      "\"largest_share\": %.4f, \"agree\": %s, \"unionfind_ns_per_site\": "
      "%.2f, \"boost_int_ns_per_site\": %.2f, \"ratio\": %.3f, "
      "\"ratio_low\": %.3f, \"ratio_high\": %.3f}\n",
      side, count, mean, error, largest / count, agree ? "true" : "false",
      ourTotal / sites * 1e9, boostTotal / sites * 1e9, median(ratios),
      *std::min_element(ratios.begin(), ratios.end()),
      *std::max_element(ratios.begin(), ratios.end()));
  return agree;
}

}  // namespace

int main(int argc, char** argv) {
  const bool plain = argc == 5 && std::string(argv[4]) == "plain";
  if (argc != 4 && !plain) {
    std::fputs("usage: percolation L SAMPLES REPETITIONS [plain]\n", stderr);
    return 2;
  }
  const int side = std::atoi(argv[1]), samples = std::atoi(argv[2]),
            repetitions = std::atoi(argv[3]);
  if (side < 2 || side > 16384 || samples < 1 || repetitions < 1) {
    std::fputs(
        "percolation: L from 2 to 16384, and at least one sample and "
        "repetition\n",
        stderr);
    return 2;
  }
  const bool agree =
      plain ? study<PlainOurs, PlainBoost>(side, samples, repetitions)
            : study<OurClusters, BoostClusters>(side, samples, repetitions);
  return agree ? 0 : 1;
}
