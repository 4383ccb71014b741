// SPDX-License-Identifier: MIT
// unionfind: an interactive demonstration of a disjoint-set structure.
#include "Console.h"

int main() { return runConsoleDialogue(false); }
