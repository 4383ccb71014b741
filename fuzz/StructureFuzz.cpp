// SPDX-License-Identifier: MIT
// Drives UnionFind with a byte-chosen sequence of calls and compares every
// field, after every call, with the reference model and its partition.
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "ReferenceForest.h"
#include "Require.h"
#include "StreamRedirect.h"

namespace {

// Whether groups are the model's partition: every member of a group, and
// no other node, shares its label; each group ascending, the groups by
// their least node.
bool samePartition(const std::vector<std::vector<int>>& groups,
                   const ReferenceForest& ref) {
  std::size_t members = 0;
  // Starts below node 0, so that a first group led by 0 passes the strict comparison.
  int least = -1;
  for (const auto& group : groups) {
    if (group.empty() || group.front() <= least) return false;
    least = group.front();
    for (std::size_t k = 0; k < group.size(); ++k) {
      if (k > 0 && group[k] <= group[k - 1]) return false;
      // This only shows that no group mixes labels. A label split over two groups passes here and
      // is caught by the count at the end: labels 0, 0, 2 with groups {0}, {1}, {2} give 2 labels
      // against 3 groups.
      if (ref.label[group[k]] != ref.label[group.front()]) return false;
    }
    members += group.size();
  }
  // Sorted as a copy, since ref.label is indexed by node.
  std::vector<int> labels(ref.label);
  std::sort(labels.begin(), labels.end());
  const auto distinct =
      std::unique(labels.begin(), labels.end()) - labels.begin();
  return members == ref.label.size() &&
         static_cast<std::size_t>(distinct) == groups.size();
}

}  // namespace

// The first byte sets up the run: 200 gives 200 % 48 = 8 nodes with tracing on. Each later triple
// of bytes is one step, a call and its two nodes, made on both structures so that they stay
// comparable.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const int n = data[0] % 48;
  const bool debug = data[0] >= 128;
  // Must come before uf, whose constructor already prints to std::cout.
  NullStdout quiet;
  {
    UnionFind uf(n, debug);
    ReferenceForest ref(n);
    // One or two bytes left at the end are ignored. The test of n keeps the % n below from
    // dividing by zero.
    for (std::size_t i = 1; i + 2 < size && n > 0; i += 3) {
      const int a = data[i + 1] % n;
      const int b = data[i + 2] % n;
      switch (data[i] % 11) {
        case 0:
          require(uf.unify(a, b) == ref.unify(a, b));
          break;
        case 1:
          require(uf.getGroup(a) == ref.find(a));
          break;
        case 2:
          require(uf.isConnected(a, b) == ref.isConnected(a, b));
          break;
        case 3:
          require(uf.countGroups() == ref.countGroups());
          break;
        case 4:
          uf.printParents();
          break;
        case 5:
          uf.printGroups();
          break;
        case 6:
        case 7: {
          // A batch of up to 2n pairs, more than the bulk members look ahead.
          std::minstd_rand random(static_cast<unsigned>(a * 64 + b + 1));
          std::vector<std::pair<int, int>> batch(
              static_cast<std::size_t>(a + b));
          for (auto& pair : batch)
            pair = {static_cast<int>(random() % n),
                    static_cast<int>(random() % n)};
          if (data[i] % 11 == 6) {
            uf.unifyAll(batch);
            for (auto [x, y] : batch) ref.unify(x, y);
          } else {
            // A span of bool needs real bools in a row, which std::vector<bool> does not store. a
            // + b may be 0, hence the extra element.
            std::unique_ptr<bool[]> connected(new bool[batch.size() + 1]);
            uf.isConnectedAll(batch, {connected.get(), batch.size()});
            // The model is asked in batch order, because each find may compress paths that the
            // next one walks.
            for (std::size_t k = 0; k < batch.size(); ++k)
              require(connected[k] ==
                      ref.isConnected(batch[k].first, batch[k].second));
          }
          break;
        }
        case 8:
          // getGroupSize compresses and counts as a find does, so the model makes a find too.
          require(uf.getGroupSize(a) == ref.sizes[ref.find(a)]);
          break;
        case 9: {
          // These listings neither compress nor count, so the model is left alone; a change to uf
          // would show in the comparison after the switch.
          const auto groups = uf.groups();
          require(samePartition(groups, ref));
          const auto members = uf.membersOf(a);
          require(std::find(groups.begin(), groups.end(), members) !=
                      groups.end() &&
                  std::binary_search(members.begin(), members.end(), a));
          break;
        }
        default:
          if (b % 2 == 0) {
            uf.reset();
            ref = ReferenceForest(n);
          } else {
            // Moved out and back, so that later steps go on with the same forest against an
            // unchanged ref.
            UnionFind moved(std::move(uf));
            require(uf.N == 0 && uf.groups().empty());
            uf = std::move(moved);
          }
      }
      require(differences(uf, ref).empty());
    }
    if (n == 0) require(uf.countGroups() == 0 && uf.compareCount == 0);
  }
  return 0;
}
