// unionfind-trace: the dialogue with its structure narrating every find and
// every union.
#include "Dialogue.h"

int main() { return runDialogue(true); }
