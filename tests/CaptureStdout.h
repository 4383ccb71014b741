// CaptureStdout: collects what std::cout receives while it is alive.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

class CaptureStdout {
 public:
  CaptureStdout() : saved_(std::cout.rdbuf(captured_.rdbuf())) {}
  ~CaptureStdout() { std::cout.rdbuf(saved_); }
  CaptureStdout(const CaptureStdout&) = delete;
  CaptureStdout& operator=(const CaptureStdout&) = delete;

  // Returns what was printed since the last call.
  std::string take() {
    std::string text = captured_.str();
    captured_.str({});
    return text;
  }

 private:
  std::ostringstream captured_;
  std::streambuf* saved_;
};
