// SPDX-License-Identifier: MIT
#include "ChunkReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "Report.h"
#include "Waiting.h"

ChunkReader::ChunkReader(int fd, std::string name)
    : fd_(fd), name_(std::move(name)) {
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // a file is read once
}

std::string_view ChunkReader::next() {
  for (;;) {
    const ssize_t got = read(fd_, buffer_, sizeof buffer_);
    if (got >= 0) return {buffer_, static_cast<std::size_t>(got)};
    if (waitAndRetry(fd_, POLLIN, errno)) continue;
    report("cannot read " + name_, errno);
    failed_ = true;
    return {};
  }
}
