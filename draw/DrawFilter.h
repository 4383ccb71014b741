// DrawFilter: the two ways unionfind-draw runs. As a filter it copies its
// input to its output at once, adding a text drawing after every listing and
// after the closing line; with options.html it writes one page at the end.
#pragma once

#include <string>

#include "SessionDrawer.h"

// Reads the transcript from input (named inputName in messages) and writes
// to outputPath, or to standard output when it is empty. Returns the exit
// status: 1, after a message on std::cerr, when the input cannot be read, a
// listing contradicts itself, the output cannot be written, or --html finds
// nothing to draw.
int runDraw(const DrawOptions& options, int input, const std::string& inputName,
            const std::string& outputPath);
