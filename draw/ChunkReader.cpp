// SPDX-License-Identifier: MIT
#include "ChunkReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <utility>

#include "Report.h"
#include "Waiting.h"

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 17;
char chunkBuffer[kChunk];
bool chunkBufferTaken = false;

}  // namespace

ChunkReader::ChunkReader(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), buffer_(chunkBuffer) {
  // All readers share chunkBuffer, so a second one would overwrite the bytes that the first one's
  // views point at.
  assert(!chunkBufferTaken && "one ChunkReader at a time");
  chunkBufferTaken = true;
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // a file is read once
}

ChunkReader::~ChunkReader() { chunkBufferTaken = false; }

std::string_view ChunkReader::next() {
  for (;;) {
    const ssize_t got = read(fd_, buffer_, kChunk);
    // The view points into the shared buffer and holds only until the next call. At the end of
    // input got is 0, which makes it empty.
    if (got >= 0) return {buffer_, static_cast<std::size_t>(got)};
    if (waitAndRetry(fd_, POLLIN, errno)) continue;
    report("cannot read " + name_, errno);
    failed_ = true;
    return {};
  }
}
