// SPDX-License-Identifier: MIT
#include "Console.h"

#include <unistd.h>

#include <csignal>
#include <iostream>

#include "DescriptorBuffer.h"
#include "Dialogue.h"

int runConsoleDialogue(bool trace) {
  std::signal(SIGXFSZ, SIG_IGN);
  DescriptorBuffer standardOutput(STDOUT_FILENO);
  std::streambuf* const saved = std::cout.rdbuf(&standardOutput);
  const int status = runDialogue(trace, STDIN_FILENO);
  std::cout.rdbuf(saved);  // the stream outlives this buffer
  return status;
}
