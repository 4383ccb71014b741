// SPDX-License-Identifier: MIT
// unionfind-trace: the dialogue with its structure narrating every find and
// every union.
#include "Console.h"

int main() { return runConsoleDialogue(true); }
