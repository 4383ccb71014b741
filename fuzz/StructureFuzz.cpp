// Drives UnionFind with a byte-chosen sequence of calls and compares every
// field, after every call, with a direct transcription of its rules and with
// a plain partition of the nodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "NullStdout.h"
#include "UnionFind.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The structure's rules, written as plainly as possible.
struct Reference {
  std::vector<int> parents, sizes, label;
  int groups;
  std::int64_t compares = 0, links = 0;

  explicit Reference(int n) : parents(n), sizes(n, 1), label(n), groups(n) {
    std::iota(parents.begin(), parents.end(), 0);
    std::iota(label.begin(), label.end(), 0);
  }
  int find(int a) {
    int root = a;
    while (parents[root] != root) root = parents[root], ++links;
    for (int x = a; x != root;) {
      const int next = parents[x];
      parents[x] = root;
      x = next;
    }
    return root;
  }
  int unify(int a, int b) {
    const int ra = find(a), rb = find(b);
    if (ra == rb) return ra;
    const int winner = sizes[ra] < sizes[rb] ? rb : ra;
    const int loser = winner == ra ? rb : ra;
    parents[loser] = winner;
    sizes[winner] += sizes[loser];
    sizes[loser] = 0;
    --groups;
    const int oldLabel = label[b], newLabel = label[a];
    for (int& l : label) l = l == oldLabel ? newLabel : l;
    return winner;
  }
  int count() {
    compares += static_cast<std::int64_t>(parents.size());
    int roots = 0;
    for (std::size_t i = 0; i < parents.size(); ++i)
      roots += parents[i] == static_cast<int>(i);
    return roots;
  }
};

void checkSame(const UnionFind& uf, const Reference& ref) {
  const int n = uf.N;
  std::int64_t sizeSum = 0;
  for (int x = 0; x < n; ++x) {
    require(uf.parents[x] == ref.parents[x]);
    require(uf.groupSize[x] == ref.sizes[x]);
    require((uf.parents[x] == x) == (uf.groupSize[x] != 0));
    sizeSum += uf.groupSize[x];
    int root = x;
    for (int hops = 0; uf.parents[root] != root; ++hops) {
      require(hops < n);
      root = uf.parents[root];
    }
    require(ref.label[x] == ref.label[root]);
  }
  require(sizeSum == n);
  require(uf.groupCount == ref.groups);
  require(uf.compareCount == ref.compares);
  require(uf.getParentCount == ref.links);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const int n = data[0] % 48;
  const bool debug = data[0] >= 128;
  NullStdout quiet;
  {
    UnionFind uf(n, debug);
    Reference ref(n);
    for (std::size_t i = 1; i + 2 < size && n > 0; i += 3) {
      const int a = data[i + 1] % n;
      const int b = data[i + 2] % n;
      switch (data[i] % 6) {
        case 0:
          require(uf.unify(a, b) == ref.unify(a, b));
          break;
        case 1:
          require(uf.getGroup(a) == ref.find(a));
          break;
        case 2: {
          const int ra = ref.find(a);
          const int rb = ref.find(b);
          require(uf.isConnected(a, b) == (ra == rb));
          require((ref.label[a] == ref.label[b]) == (ra == rb));
          break;
        }
        case 3:
          require(uf.countGroups() == ref.count());
          break;
        case 4:
          uf.printParents();
          break;
        case 5:
          uf.printGroups();
          break;
      }
      checkSame(uf, ref);
    }
    if (n == 0) require(uf.countGroups() == 0 && uf.compareCount == 0);
  }
  return 0;
}
