// SPDX-License-Identifier: MIT
#include "Report.h"

#include "Messages.h"

// The name goes in bare, without the colon and space that kMessagePrefix carries.
void report(std::string_view message, int error) {
  reportError("unionfind-draw", message, error);
}
