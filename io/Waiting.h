// SPDX-License-Identifier: MIT
// Waiting: a descriptor that whoever started the program left non-blocking
// is waited for with poll, instead of being taken to have failed. Shared by
// the dialogue and unionfind-draw.
#pragma once

#include <poll.h>

#include <cerrno>

// Returns whether the call on fd that failed with error should be tried
// again: after EINTR at once, after EAGAIN or EWOULDBLOCK once fd is ready
// for events (POLLIN or POLLOUT).
inline bool waitAndRetry(int fd, short events, int error) {
  if (error == EINTR) return true;
  if (error != EAGAIN && error != EWOULDBLOCK) return false;
  pollfd waiting{.fd = fd, .events = events, .revents = 0};
  while (poll(&waiting, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}
