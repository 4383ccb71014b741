// The console dialogue: reads a node count and then pairs of nodes from
// std::cin, merging them in one UnionFind until a single group remains.
#pragma once

// Runs the whole dialogue on std::cin, std::cout and std::cerr and returns the
// process exit status: 0 once the closing line is printed, 1 after a bad node
// count, the end of input at a node prompt or a failed write to std::cout
// (each reported on std::cerr). Defined in main.cpp.
int runDialogue();
