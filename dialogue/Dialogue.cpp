// SPDX-License-Identifier: MIT
#include "Dialogue.h"

#include <unionfind/UnionFind.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "AvailableMemory.h"
#include "DialogueInput.h"
#include "Transcript.h"

// Builds the structure, or returns null, having printed nothing, when its
// arrays cannot be had. The one place the dialogue catches an exception:
// the web build lets this function alone catch, which keeps the dialogue's
// reads free of exception handling that cannot wait for input. It has C
// linkage so that the web build names it plainly, whatever its parameters.
extern "C" UnionFind* unionfind_build_structure(int n, bool trace,
                                                std::ostream* out) {
#ifndef __EMSCRIPTEN__
  // An allocation the machine cannot back would succeed and then get the
  // process killed, mid-listing, as its pages are touched.
  if (!memoryFits(2 * sizeof(int) * static_cast<std::uint64_t>(n)))
    return nullptr;
#endif
  try {
    return new UnionFind(n, trace, *out);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int runDialogue(bool trace, int input, std::ostream& out) {
  TokenReader in(input);
  out << transcript::kBanner << '\n';
  const CountAnswer count = askCount(in, out);
  if (!count.ok) return 1;
  const int N = count.count;

  const std::unique_ptr<UnionFind> built(
      unionfind_build_structure(N, trace, &out));
  if (!built) {
    reportProblem("cannot create " + std::to_string(N) +
                  " nodes: out of memory");
    return 1;
  }
  UnionFind& myUF = *built;

  while (myUF.countGroups() > 1) {
    myUF.printGroups();
    myUF.printParents();
    const PairAnswer pair = askPair(in, N, out);
    if (!pair.ok) return 1;
    out << transcript::kUnifying << pair.first << transcript::kWith
        << pair.second << transcript::kEllipsis << std::endl;
    myUF.unify(pair.first, pair.second);
    if (!myUF.isConnected(pair.first, pair.second)) {
      std::cerr << __FILE__ << ":" << __LINE__
                << ": check myUF.isConnected(node1, node2) failed: "
                   "main(): isConnected() failed!"
                << std::endl;
      std::abort();
    }
  }
  out << transcript::kClosing << std::endl;
  return outputWritten(out) ? 0 : 1;
}
