// SPDX-License-Identifier: MIT
// TemporaryFolder: where temporary files go: $TMPDIR, or /tmp when it is
// unset or empty.
#pragma once

#include <stdlib.h>

#include <string>

inline std::string temporaryFolder() {
  const char* folder = getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}
