// SPDX-License-Identifier: MIT
// The dialogue's input rules: the node count, and pairs of nodes checked
// against 0 … N-1, with a rejected token reported and the rest of its line
// discarded before the prompt is asked again.
#pragma once

#include <ostream>
#include <string_view>

#include "TokenReader.h"

// Writes "unionfind: message" to std::cerr, then ": " and the text of error
// when it is not 0, then a newline.
void reportProblem(std::string_view message, int error = 0);

// Flushes out, standard output, and reports on std::cerr if any write to it
// has failed. Returns whether all output so far was written.
bool outputWritten(std::ostream& out);

struct CountAnswer {
  bool ok = false;  // false: the reason is already on std::cerr
  int count = 0;
};

// Prompts for the node count on out and reads it. A count that is not a number,
// or no input at all, is 0. A negative count, one beyond 2147483647, a read
// error or a failed write of the prompt is reported and gives ok == false.
CountAnswer askCount(TokenReader& in, std::ostream& out);

struct PairAnswer {
  bool ok = false;  // false: the reason is already on std::cerr
  int first = 0;
  int second = 0;
};

// Prompts on out for two nodes of 0 … n-1 until it reads a valid pair. Each
// token is checked as soon as it is read, the first before the second is read;
// an invalid one is reported, the rest of the line it ends on is discarded and
// the prompt is asked again. The end of input or a read error ends the output
// line and gives ok == false, as does a failed write of the prompt.
PairAnswer askPair(TokenReader& in, int n, std::ostream& out);
