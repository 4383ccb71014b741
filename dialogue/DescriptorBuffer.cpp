// SPDX-License-Identifier: MIT
#include "DescriptorBuffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "DescriptorWriting.h"

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

bool DescriptorBuffer::writeAll(const char* text, std::size_t size) {
  // Once failed_ is set the free writeAll is not called again, and every later call returns false.
  if (!failed_ && !::writeAll(fd_, text, size)) failed_ = true;
  return !failed_;
}

bool DescriptorBuffer::drain() {
  const bool wrote =
      writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // The buffer is emptied even when the write failed: its text is dropped, and pptr() is back at
  // the start with room to spare.
  setp(buffer_, buffer_ + sizeof buffer_);
  return wrote;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  // A successful drain leaves the whole buffer free, so c can be stored without another check.
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof()))
    return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorBuffer::xsputn(const char* text,
                                         std::streamsize size) {
  const auto wanted = static_cast<std::size_t>(size);
  const auto room = static_cast<std::size_t>(epptr() - pptr());
  if (wanted <= room) {
    std::memcpy(pptr(), text, wanted);
    // pbump takes an int; wanted is at most the buffer's 65536 bytes here, so the cast loses
    // nothing.
    pbump(static_cast<int>(wanted));
    return size;
  }
  // Too large to buffer: what is buffered goes first, then the text.
  return drain() && writeAll(text, wanted) ? size : 0;
}

int DescriptorBuffer::sync() { return drain() ? 0 : -1; }
