// unionfind: an interactive demonstration of a disjoint-set structure.
#include "Dialogue.h"

int main() { return runDialogue(false); }
