// SPDX-License-Identifier: MIT
// TextSink: where the lesson builder hands the text it makes. The front end
// decides what writing means: a file, a spool, a string for the page.
#pragma once

#include <string>
#include <string_view>

class TextSink {
 public:
  virtual void write(std::string_view text) = 0;

 protected:
  ~TextSink() = default;
};

// A sink that keeps what it is given.
class StringSink final : public TextSink {
 public:
  void write(std::string_view text) override { text_ += text; }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};
