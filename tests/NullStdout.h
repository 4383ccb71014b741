// NullStdout: while alive, std::cout discards everything written to it.
#pragma once

#include <iostream>
#include <streambuf>

// Swaps in a buffer that reports each write as done, and restores the saved one on destruction.
class NullStdout {
 public:
  NullStdout() : saved_(std::cout.rdbuf(&discard_)) {}
  ~NullStdout() { std::cout.rdbuf(saved_); }
  NullStdout(const NullStdout&) = delete;
  NullStdout& operator=(const NullStdout&) = delete;

 private:
  struct Discard : std::streambuf {
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override {
      return n;
    }
  };
  // Declared before saved_, so it is already constructed when saved_'s initializer installs it.
  Discard discard_;
  std::streambuf* saved_;
};
