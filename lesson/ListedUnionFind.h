// SPDX-License-Identifier: MIT
// ListedUnionFind: the algorithm beside the stage, as plain as a textbook
// gives it. The pages show its three functions, from getGroup on, each line
// lit by the role after its "//:" when the stage stops on what it does; a
// "//:!" line is the one that decides its step. A test compiles this very
// file and checks it against the class.
#pragma once

#include <vector>

struct ListedUnionFind {
  std::vector<int> parents, groupSize;
  int groupCount = 0;
  long long links = 0;  // the links the finds have walked

  explicit ListedUnionFind(int n) : parents(n), groupSize(n, 1), groupCount(n) {
    for (int i = 0; i < n; ++i) parents[i] = i;
  }

  int getGroup(int a) {                         //: find-walk
    int root = a;                               //: find-walk
    while (parents[root] != root) {             //: find-walk
      root = parents[root];                     //: find-walk
      ++links;                                  //: find-count
    }                                           //: find-walk
    while (a != root) {                         //: compress
      int next = parents[a];                    //: compress
      parents[a] = root;                        //:! compress
      a = next;                                 //: compress
    }                                           //: compress
    return root;                                //:! return-root
  }                                             //: return-root

  void unify(int a, int b) {                    //: same-group
    int rootA = getGroup(a);                    //: same-group
    int rootB = getGroup(b);                    //: same-group
    if (rootA == rootB) return;                 //:! same-group
    if (groupSize[rootA] < groupSize[rootB]) {  //: compare-sizes
      parents[rootA] = rootB;                   //:! link-a-under-b
      groupSize[rootB] += groupSize[rootA];     //: add-size
    } else {                                    //: link-b-under-a
      parents[rootB] = rootA;                   //:! link-b-under-a
      groupSize[rootA] += groupSize[rootB];     //: add-size
    }                                           //: compare-sizes
    --groupCount;                               //: group-count
  }                                             //: group-count

  bool isConnected(int a, int b) {              //: connected
    return getGroup(a) == getGroup(b);          //: connected
  }                                             //: connected
};
