// SPDX-License-Identifier: MIT
// MemoryFile: descriptors that hold bytes in memory, to stand in for a
// program's standard input or output in-process.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <string_view>

// A descriptor holding bytes, positioned at their start; -1 if none can be
// made. The caller closes it.
inline int memoryFile(std::string_view bytes = {}) {
  const int fd = memfd_create("memory", MFD_CLOEXEC);
  if (fd < 0) return -1;
  for (std::string_view rest = bytes; !rest.empty();) {
    const ssize_t wrote = write(fd, rest.data(), rest.size());
    if (wrote <= 0) {
      close(fd);
      return -1;
    }
    rest.remove_prefix(static_cast<std::size_t>(wrote));
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// Everything fd holds, from its start.
inline std::string contentsOf(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char buffer[65536];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  return text;
}
