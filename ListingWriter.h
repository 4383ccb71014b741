// ListingWriter: formats one listing line ("x:value, " entries) into a fixed
// buffer and hands it to a stream in large chunks, so a line of any length
// costs a few stream writes and no heap memory.
#pragma once

#include <charconv>
#include <cstring>
#include <ostream>
#include <string_view>

class ListingWriter {
 public:
  explicit ListingWriter(std::ostream& out) : out_(out) {}
  ListingWriter(const ListingWriter&) = delete;
  ListingWriter& operator=(const ListingWriter&) = delete;

  // Appends s; s must be shorter than the buffer.
  void text(std::string_view s) {
    if (s.size() > kSize - used_) drain();
    std::memcpy(buf_ + used_, s.data(), s.size());
    used_ += s.size();
  }

  // Appends "key:value, ".
  void entry(int key, int value) {
    if (kSize - used_ < kMaxEntry) drain();
    char* p = buf_ + used_;
    p = std::to_chars(p, p + kMaxNumber, key).ptr;
    *p++ = ':';
    p = std::to_chars(p, p + kMaxNumber, value).ptr;
    *p++ = ',';
    *p++ = ' ';
    used_ = static_cast<std::size_t>(p - buf_);
  }

  // Appends the newline, writes everything out and flushes the stream.
  void endLine() {
    text("\n");
    drain();
    out_.flush();
  }

 private:
  static constexpr std::size_t kSize = 1 << 16;
  static constexpr std::size_t kMaxNumber = 11;  // "-2147483648"
  static constexpr std::size_t kMaxEntry = 2 * kMaxNumber + 3;

// GCC 12 cannot see that buf_ is filled before it is written out.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  void drain() {
    out_.write(buf_, static_cast<std::streamsize>(used_));
    used_ = 0;
  }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

  std::ostream& out_;
  std::size_t used_ = 0;
  char buf_[kSize];
};
