#include "Dialogue.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "DialogueInput.h"
#include "Transcript.h"
#include "UnionFind.h"

// Builds the structure, or returns null, having printed nothing, when its
// arrays cannot be allocated. The one place the dialogue catches an
// exception: the web build lets this function alone catch, which keeps the
// dialogue's reads free of exception handling that cannot wait for input.
UnionFind* buildStructure(int n, bool trace) {
  try {
    return new UnionFind(n, trace);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int runDialogue(bool trace, int input) {
  // Every line ends with a flush. A stdio buffer that holds what a listing
  // hands over at once makes each flush one write rather than three. It can
  // be set only before the first output, hence once per process.
  static char buffer[std::size_t{1} << 16];
  static const bool buffered [[maybe_unused]] =
      std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer) == 0;
  TokenReader in(input);
  std::cout << transcript::kBanner << '\n';
  const CountAnswer count = askCount(in);
  if (!count.ok) return 1;
  const int N = count.count;

  const std::unique_ptr<UnionFind> built(buildStructure(N, trace));
  if (!built) {
    reportProblem("cannot create " + std::to_string(N) +
                  " nodes: out of memory");
    return 1;
  }
  UnionFind& myUF = *built;

  while (myUF.countGroups() > 1) {
    myUF.printGroups();
    myUF.printParents();
    const PairAnswer pair = askPair(in, N);
    if (!pair.ok) return 1;
    std::cout << transcript::kUnifying << pair.first << transcript::kWith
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
  std::cout << transcript::kClosing << std::endl;
  return outputWritten() ? 0 : 1;
}
