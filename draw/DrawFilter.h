// SPDX-License-Identifier: MIT
// DrawFilter: runs unionfind-draw over a transcript. The text drawing is a
// filter: it copies its input to its output at once, with a drawing after
// every listing and the closing line and the account of every turn after
// its pair. The page is written once the input ends. Either or both.
#pragma once

#include <string>

#include "LessonBuilder.h"
#include "Output.h"

// Reads the transcript from input (named inputName in messages); writes the
// text drawing to text when options.text and the page to page when
// options.page, committing each at the end. Returns the exit status: 1,
// after a message on std::cerr, when the input cannot be read, the
// transcript contradicts itself, an output cannot be written, or a page
// finds nothing to draw, meets a session too large, or passes its limit.
int runDraw(const DrawOptions& options, int input, const std::string& inputName,
            Output* text, Output* page);
