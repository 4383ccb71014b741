// SPDX-License-Identifier: MIT
// ChunkReader: a transcript in chunks as they arrive.
#pragma once

#include <string>
#include <string_view>

class ChunkReader {
 public:
  // At most one reader exists at a time.
  ChunkReader(int fd, std::string name);
  ~ChunkReader();
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;

  // Returns the next chunk, or an empty one at the end of input or after a
  // failed read, which it reports. A non-blocking descriptor is waited for.
  std::string_view next();
  bool failed() const { return failed_; }
  int fd() const { return fd_; }
  const std::string& name() const { return name_; }

 private:
  int fd_;
  std::string name_;
  // Not on the stack, which may be as small as 64 KiB, and not allocated,
  // so that reading goes on when memory has run out: the program's one
  // buffer, since it reads one input at a time.
  char* buffer_;
  bool failed_ = false;
};
