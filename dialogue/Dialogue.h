// SPDX-License-Identifier: MIT
// The console dialogue: reads a node count and then pairs of nodes, merging
// them in one UnionFind until a single group remains.
#pragma once

#include <unistd.h>

#include <iostream>

// Runs the whole dialogue, reading input from the file descriptor input and
// writing to out (the structure's lines too) and std::cerr, with the
// structure's tracing on or off.
// Returns the process exit status: 0 once the closing line is printed; 1,
// with a message on std::cerr, for a negative count or one beyond 2147483647,
// a count whose memory cannot be obtained, the end of input or a read error
// at a node prompt, a read error at the count prompt, or a failed write to
// out.
int runDialogue(bool trace, int input = STDIN_FILENO,
                std::ostream& out = std::cout);
