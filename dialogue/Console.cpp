// SPDX-License-Identifier: MIT
#include "Console.h"

#include <unistd.h>

#include <csignal>
#include <iostream>

#include "DescriptorBuffer.h"
#include "Dialogue.h"

int runConsoleDialogue(bool trace) {
  std::signal(SIGXFSZ, SIG_IGN);
  DescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream standardOutput(&buffer);
  return runDialogue(trace, STDIN_FILENO, standardOutput);
}
