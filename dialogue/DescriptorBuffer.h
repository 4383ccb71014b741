// SPDX-License-Identifier: MIT
// DescriptorBuffer: a stream buffer that writes straight to a descriptor,
// for the console programs' standard output. A descriptor that whoever
// started the program left non-blocking is waited for, where stdio would
// fail with EAGAIN; a write that fails leaves its errno for the message.
#pragma once

#include <cstddef>
#include <streambuf>

class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd);
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize size) override;
  int sync() override;  // writes out what is buffered

 private:
  // Writes all of text; after a failure nothing more is written, so that
  // errno stays that of the failure.
  bool writeAll(const char* text, std::size_t size);
  bool drain();

  int fd_;
  bool failed_ = false;
  // Holds what a listing hands over at once, so that a line ended with a
  // flush is one write.
  char buffer_[std::size_t{1} << 16];
};
