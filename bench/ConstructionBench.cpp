// SPDX-License-Identifier: MIT
// Construction as the dialogue meets it: once, in a fresh process, whose
// every page is touched for the first time.
//
// usage: construction_bench unionfind|boost N
// Builds one structure of N nodes and prints one JSON object: the time the
// construction took, the page faults it caused (getrusage), and how many of
// them were major.
#include <sys/resource.h>
#include <unionfind/UnionFind.h>

#include <boost/pending/disjoint_sets.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace {

volatile long sink;

rusage usage() {
  rusage now{};
  getrusage(RUSAGE_SELF, &now);
  return now;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "unionfind") != 0 &&
                    std::strcmp(argv[1], "boost") != 0)) {
    std::fputs("usage: construction_bench unionfind|boost N\n", stderr);
    return 2;
  }
  const int n = std::atoi(argv[2]);
  const rusage before = usage();
  const auto start = std::chrono::steady_clock::now();
  if (argv[1][0] == 'u') {
    UnionFind uf(n, UnionFind::quiet);
    const auto end = std::chrono::steady_clock::now();
    sink = uf.parents[n - 1];
    const rusage after = usage();
    std::printf("{\"ms\": %.3f, \"faults\": %ld, \"major\": %ld}\n",
                std::chrono::duration<double, std::milli>(end - start).count(),
                after.ru_minflt - before.ru_minflt,
                after.ru_majflt - before.ru_majflt);
  } else {
    boost::disjoint_sets_with_storage<> ds(static_cast<std::size_t>(n));
    const auto end = std::chrono::steady_clock::now();
    sink = static_cast<long>(ds.find_set(n - 1));
    const rusage after = usage();
    std::printf("{\"ms\": %.3f, \"faults\": %ld, \"major\": %ld}\n",
                std::chrono::duration<double, std::milli>(end - start).count(),
                after.ru_minflt - before.ru_minflt,
                after.ru_majflt - before.ru_majflt);
  }
  return 0;
}
