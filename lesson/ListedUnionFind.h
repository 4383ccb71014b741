// SPDX-License-Identifier: MIT
// ListedUnionFind: the algorithm beside the stage, as plain as a textbook
// gives it. The pages show its three functions, from getGroup on. The word
// after a line's "//:" says when it runs, so that a stop lights the lines
// its step ran: find and return-root, every find; walk and compress, a find
// that walks a link (both loops' bodies run then); unify and same-group,
// every union; merge, a union of two groups; link-a-under-b or
// link-b-under-a, the branch it takes (a brace line goes with the block it
// opens, else with the one it closes); connected, the check's finds. A
// "//:!" line decides its step. A test compiles this very file and checks
// it against the class.
#pragma once

#include <vector>

struct ListedUnionFind {
  std::vector<int> parents, groupSize;
  int groupCount = 0;
  long long links = 0;  // the links the finds have walked

  explicit ListedUnionFind(int n) : parents(n), groupSize(n, 1), groupCount(n) {
    for (int i = 0; i < n; ++i) parents[i] = i;
  }

  int getGroup(int a) {                         //: find
    int root = a;                               //: find
    while (parents[root] != root) {             //: find
      root = parents[root];                     //: walk
      ++links;                                  //: walk
    }                                           //: walk
    while (a != root) {                         //: find
      int next = parents[a];                    //: walk
      parents[a] = root;                        //:! compress
      a = next;                                 //: walk
    }                                           //: walk
    return root;                                //:! return-root
  }                                             //: find

  void unify(int a, int b) {                    //: unify
    int rootA = getGroup(a);                    //: unify
    int rootB = getGroup(b);                    //: unify
    if (rootA == rootB) return;                 //:! same-group
    if (groupSize[rootA] < groupSize[rootB]) {  //: merge
      parents[rootA] = rootB;                   //:! link-a-under-b
      groupSize[rootB] += groupSize[rootA];     //: link-a-under-b
    } else {                                    //: link-b-under-a
      parents[rootB] = rootA;                   //:! link-b-under-a
      groupSize[rootA] += groupSize[rootB];     //: link-b-under-a
    }                                           //: link-b-under-a
    --groupCount;                               //: merge
  }                                             //: unify

  bool isConnected(int a, int b) {              //: connected
    return getGroup(a) == getGroup(b);          //: connected
  }                                             //: connected
};
