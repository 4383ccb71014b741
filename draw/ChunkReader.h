// SPDX-License-Identifier: MIT
// ChunkReader: a transcript in chunks as they arrive.
#pragma once

#include <string>
#include <string_view>

class ChunkReader {
 public:
  ChunkReader(int fd, std::string name);

  // Returns the next chunk, or an empty one at the end of input or after a
  // failed read, which it reports. A non-blocking descriptor is waited for.
  std::string_view next();
  bool failed() const { return failed_; }
  int fd() const { return fd_; }
  const std::string& name() const { return name_; }

 private:
  int fd_;
  std::string name_;
  // No allocation: reading goes on when memory has run out.
  char buffer_[std::size_t{1} << 17];
  bool failed_ = false;
};
