// SPDX-License-Identifier: MIT
// Console: the dialogue as a process runs it, on its standard descriptors.
#pragma once

// Runs the dialogue on standard input and output (see runDialogue) and
// returns the exit status. Standard output is written through a buffer that
// waits for a non-blocking descriptor, and SIGXFSZ is ignored, so that a
// file-size limit is a write error, reported like a full disk.
int runConsoleDialogue(bool trace);
