// SPDX-License-Identifier: MIT
// Uses the installed class: merges, a query and the listings.
#include <unionfind/UnionFind.h>

int main() {
  UnionFind uf(4, false);
  uf.unify(0, 1);
  uf.unify(3, 2);
  uf.printGroups();
  uf.printParents();
  return uf.isConnected(1, 0) && !uf.isConnected(1, 2) && uf.countGroups() == 2
             ? 0
             : 1;
}
