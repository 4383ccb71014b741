// SPDX-License-Identifier: MIT
#include "TokenReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Waiting.h"

namespace {

bool isSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Small enough that one more step cannot overflow: 2^40 * 10 + 9 is far below 2^63, so clamping
// after each digit keeps a token of any length in range.
constexpr std::int64_t kClamp = std::int64_t{1} << 40;

}  // namespace

std::string Token::quoted() const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "\"";
  const std::size_t kept = std::min<std::uint64_t>(length, kQuoted);
  for (std::size_t i = 0; i < kept; ++i) {
    const auto c = static_cast<unsigned char>(prefix[i]);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      text += static_cast<char>(c);
    } else {
      text += "\\x";
      // The high four bits pick the first digit and the low four the second, so byte 0x1b becomes
      // \x1b.
      text += kHex[c >> 4];
      text += kHex[c & 15];
    }
  }
  if (length > kQuoted) {
    text += "...\" (" + std::to_string(length) + " bytes)";
  } else {
    text += '"';
  }
  return text;
}

bool TokenReader::fill() {
  // Reads only once the buffer is drained, since a read overwrites it from the start. A read that
  // may be retried simply goes round again.
  while (begin_ == end_) {
    if (ended_ || error_ != 0) return false;
    const ssize_t got = read(fd_, buffer_.get(), kBufferSize);
    if (got > 0) {
      begin_ = 0;
      end_ = static_cast<std::size_t>(got);
    } else if (got == 0) {
      ended_ = true;
    } else if (!waitAndRetry(fd_, POLLIN, errno)) {
      error_ = errno;
    }
  }
  return true;
}

Token TokenReader::next() {
  Token token;
  for (;;) {
    if (!fill()) {
      token.kind = error_ != 0 ? Token::kReadError : Token::kEnd;
      token.error = error_;
      return token;
    }
    // White space may run past the buffer's end, in which case the outer loop refills and goes on
    // skipping.
    while (begin_ < end_ &&
           isSpace(static_cast<unsigned char>(buffer_[begin_])))
      ++begin_;
    if (begin_ < end_) break;
  }

  token.kind = Token::kWord;
  // The token is judged byte by byte: a sign is allowed only first, and any
  // other byte that is not a digit makes it a word.
  bool negative = false;
  bool digits = false;
  bool word = false;
  std::int64_t magnitude = 0;
  for (;;) {
    std::size_t i = begin_;
    for (; i < end_; ++i) {
      const auto c = static_cast<unsigned char>(buffer_[i]);
      if (isSpace(c)) break;
      // The length counts every byte but also serves as the index here, so storing stops at
      // kQuoted while counting continues.
      if (token.length < Token::kQuoted)
        token.prefix[token.length] = static_cast<char>(c);
      if (isDigit(c)) {
        digits = true;
        magnitude = std::min(kClamp, magnitude * 10 + (c - '0'));
      } else if (token.length == 0 && (c == '+' || c == '-')) {
        negative = c == '-';
      } else {
        word = true;
      }
      ++token.length;
    }
    // Must come before fill(), which reads nothing while begin_ is short of end_. The token's
    // state lives in locals, so "12" at the end of one buffer and "3" at the start of the next
    // give 123.
    begin_ = i;
    if (begin_ < end_) break;  // stopped at white space
    if (!fill()) {
      if (error_ != 0) {
        token.kind = Token::kReadError;
        token.error = error_;
        return token;
      }
      // The token is still returned whole; the following call finds no byte and gives kEnd.
      break;  // input ended right after the token
    }
  }
  // A lone "-" has no digits and "+-5" has a second sign, so neither is a number.
  token.isNumber = digits && !word;
  if (token.isNumber) token.value = negative ? -magnitude : magnitude;
  return token;
}

void TokenReader::skipLine() {
  while (fill()) {
    const char* start = buffer_.get() + begin_;
    const char* stop = buffer_.get() + end_;
    const char* newline = std::find(start, stop, '\n');
    if (newline != stop) {
      begin_ += static_cast<std::size_t>(newline - start) + 1;
      return;
    }
    begin_ = end_;
  }
}
