// SPDX-License-Identifier: MIT
#include "Console.h"

#include <unistd.h>

#include <csignal>
#include <iostream>

#include "DescriptorBuffer.h"
#include "Dialogue.h"

int runConsoleDialogue(bool trace) {
  std::signal(SIGXFSZ, SIG_IGN);
  // Not on the stack, which may be as small as 64 KiB; the console runs
  // once.
  static DescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream standardOutput(&buffer);
  return runDialogue(trace, STDIN_FILENO, standardOutput);
}
