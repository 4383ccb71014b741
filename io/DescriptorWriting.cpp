// SPDX-License-Identifier: MIT
#include "DescriptorWriting.h"

#include <unistd.h>

#include <cerrno>

#include "Waiting.h"

// Steps past whatever part each write accepted and goes on until nothing is left; a size of 0
// succeeds without a write.
bool writeAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, text, size);
    if (wrote >= 0) {
      text += wrote;
      size -= static_cast<std::size_t>(wrote);
    } else if (!waitAndRetry(fd, POLLOUT, errno)) {
      return false;
    }
  }
  return true;
}
