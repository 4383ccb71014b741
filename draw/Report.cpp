// SPDX-License-Identifier: MIT
#include "Report.h"

#include <cstring>
#include <iostream>

void report(std::string_view message, int error) {
  std::cerr << kMessagePrefix << message;
  if (error != 0) std::cerr << ": " << std::strerror(error);
  std::cerr << '\n';
}
