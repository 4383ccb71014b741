// DrawFilter: the two ways unionfind-draw runs. As a filter it copies its
// input to its output at once, adding a text drawing after every listing and
// after the closing line; with options.html it writes one page at the end.
#pragma once

#include <string>

#include "Output.h"
#include "SessionDrawer.h"

// Reads the transcript from input (named inputName in messages) and writes
// to output, committing it at the end. Returns the exit status: 1, after a
// message on std::cerr, when the input cannot be read, the transcript
// contradicts itself, the output cannot be written, or a page finds nothing
// to draw, draws a session too large or passes its size limit.
int runDraw(const DrawOptions& options, int input, const std::string& inputName,
            Output& output);
