// SPDX-License-Identifier: MIT
// StreamRedirect: points a standard stream at another buffer while alive,
// then gives it back its own buffer and its state. CaptureStdout and
// NullStdout are the two uses the tests, benchmarks and fuzz targets share.
#pragma once

#include <ios>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

class StreamRedirect {
 public:
  StreamRedirect(std::ios& stream, std::streambuf* target)
      : stream_(stream),
        state_(stream.rdstate()),
        saved_(stream.rdbuf(target)) {}
  ~StreamRedirect() {
    stream_.rdbuf(saved_);
    stream_.clear(state_);
  }
  StreamRedirect(const StreamRedirect&) = delete;
  StreamRedirect& operator=(const StreamRedirect&) = delete;

 private:
  std::ios& stream_;
  std::ios::iostate state_;
  std::streambuf* saved_;
};

// A buffer that accepts and drops everything.
class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Collects what std::cout receives while alive.
class CaptureStdout {
 public:
  // Returns what was printed since the last call.
  std::string take() {
    std::string text = captured_.str();
    captured_.str({});
    return text;
  }

 private:
  std::ostringstream captured_;
  StreamRedirect redirect_{std::cout, captured_.rdbuf()};
};

// Drops what std::cout receives while alive.
class NullStdout {
 private:
  DiscardingBuffer discard_;
  StreamRedirect redirect_{std::cout, &discard_};
};
