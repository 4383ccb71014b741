// SPDX-License-Identifier: MIT
// usage: misuse CASE
// Makes one mistake a caller can make with the class and prints what came
// of it: an exception, with whether the structure was left as it was, or
// what the call printed. A broken contract that is checked aborts instead.
#include <unionfind/UnionFind.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Everything a caller can see of a structure but its output.
struct State {
  std::vector<int> parents, sizes;
  int groupCount;
  std::int64_t compareCount, getParentCount;
  bool operator==(const State&) const = default;
};

State stateOf(const UnionFind& uf) {
  return {{uf.parents.get(), uf.parents.get() + uf.N},
          {uf.groupSize.get(), uf.groupSize.get() + uf.N},
          uf.groupCount,
          uf.compareCount,
          uf.getParentCount};
}

// Runs call on a 10-node structure with a few merges made, and prints the
// exception it throws and whether the structure changed.
void refused(const std::function<void(UnionFind&)>& call) {
  UnionFind uf(10, UnionFind::quiet);
  uf.unifyAll({{0, 1}, {2, 3}, {3, 1}});
  const State before = stateOf(uf);
  try {
    call(uf);
    std::cout << "nothing thrown\n";
  } catch (const std::out_of_range& error) {
    std::cout << "out_of_range: " << error.what() << '\n';
  } catch (const std::invalid_argument& error) {
    std::cout << "invalid_argument: " << error.what() << '\n';
  }
  std::cout << (stateOf(uf) == before ? "unchanged" : "changed") << '\n';
}

const std::map<std::string, std::function<void()>> kCases = {
    {"unify-past-the-end",
     [] { UnionFind(10, UnionFind::quiet).unify(3, 10); }},
    {"isConnected-far-out",
     [] { (void)UnionFind(10, UnionFind::quiet).isConnected(0, 100000000); }},
    {"getGroup-of-minus-one",
     [] { UnionFind(10, UnionFind::quiet).getGroup(-1); }},
    {"getGroupSize-past-the-end",
     [] { (void)UnionFind(10, UnionFind::quiet).getGroupSize(10); }},
    {"membersOf-past-the-end",
     [] { refused([](UnionFind& uf) { (void)uf.membersOf(10); }); }},
    {"components-out-of-range",
     [] {
       try {
         (void)unionfind::components(
             10, std::vector<std::pair<int, int>>{{0, 1}, {2, 1000}});
       } catch (const std::out_of_range& error) {
         std::cout << "out_of_range: " << error.what() << '\n';
       }
     }},
    {"moved-from",
     [] {
       UnionFind uf(3, UnionFind::quiet);
       UnionFind taken = std::move(uf);
       uf.printGroups(std::cout);
       std::cout << uf.N << taken.N << '\n';
     }},
    {"unify-on-no-nodes", [] { UnionFind(0, UnionFind::quiet).unify(0, 0); }},
    {"negative-count",
     [] {
       try {
         UnionFind uf(-1);
       } catch (const std::invalid_argument& error) {
         std::cout << "invalid_argument: " << error.what() << '\n';
       }
     }},
    {"unifyAll-out-of-range",
     [] { refused([](UnionFind& uf) {
            uf.unifyAll({{0, 1}, {2, 1000}});
          }); }},
    {"isConnectedAll-out-of-range",
     [] {
       refused([](UnionFind& uf) {
         (void)uf.isConnectedAll({{0, 1}, {-7, 1}});
       });
     }},
    {"isConnectedAll-short-answers",
     [] {
       refused([](UnionFind& uf) {
         bool answer[2] = {false, false};
         const std::pair<int, int> pairs[] = {{0, 2}, {4, 5}};
         try {
           uf.isConnectedAll(pairs, std::span(answer, 1));
         } catch (...) {
           std::cout << (answer[0] || answer[1] ? "written\n"
                                                : "not written\n");
           throw;
         }
       });
     }},
    {"doCompress-not-the-root",
     [] {
       UnionFind uf(10, UnionFind::quiet);
       uf.unify(0, 1);
       uf.doCompress(0, 1);
     }},
    {"unifyAll-over-its-own-sizes",
     [] {
       refused([](UnionFind& uf) {
         // Sizes read as pairs are nodes in range: only where they lie is
         // wrong.
         uf.unifyAll(std::span(
             reinterpret_cast<const std::pair<int, int>*>(uf.groupSize.get()),
             static_cast<std::size_t>(uf.N / 2)));
       });
     }},
    {"isConnectedAll-answers-over-the-pairs",
     [] {
       refused([](UnionFind& uf) {
         std::pair<int, int> pairs[] = {{0, 2}, {4, 5}, {1, 3}, {6, 7}};
         uf.isConnectedAll(pairs,
                           std::span(reinterpret_cast<bool*>(pairs) + 1, 4));
       });
     }},
    // Answers written over the structure's arrays: from the first byte of
    // the sizes, and from the last byte of the parents, where an overlap
    // begins at its last possible place.
    {"isConnectedAll-answers-over-the-sizes",
     [] {
       refused([](UnionFind& uf) {
         const std::pair<int, int> pairs[] = {{0, 2}, {4, 5}};
         uf.isConnectedAll(
             pairs, std::span(reinterpret_cast<bool*>(uf.groupSize.get()), 2));
       });
     }},
    {"isConnectedAll-answers-from-the-parents-last-byte",
     [] {
       refused([](UnionFind& uf) {
         const std::pair<int, int> pairs[] = {{0, 2}, {4, 5}};
         bool* end = reinterpret_cast<bool*>(uf.parents.get() + uf.N);
         uf.isConnectedAll(pairs, std::span(end - 1, 2));
       });
     }},
    {"isConnectedAll-braced",
     [] {
       UnionFind uf(4, UnionFind::quiet);
       uf.unify(0, 1);
       for (bool connected : uf.isConnectedAll({{1, 2}, {0, 1}}))
         std::cout << connected;
       std::cout << '\n';
     }},
    {"quiet",
     [] {
       UnionFind uf(3, UnionFind::quiet);
       uf.unify(2, 1);
       uf.printParents();
       uf.printGroups();
       uf.printGroups(std::cout);
     }},
};

}  // namespace

int main(int argc, char** argv) {
  const auto found = argc == 2 ? kCases.find(argv[1]) : kCases.end();
  if (found == kCases.end()) {
    std::fprintf(stderr, "usage: misuse CASE\n");
    return 2;
  }
  found->second();
  return 0;
}
