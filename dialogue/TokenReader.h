// SPDX-License-Identifier: MIT
// TokenReader: the dialogue's input as white-space-separated tokens, read from
// a file descriptor and judged as numbers while their bytes arrive, so memory
// stays constant however long a token is or how much input there is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// One token. A number is an optional '+' or '-' followed by at least one
// decimal digit and nothing else; "007" is 7, while "+", "3abc" and "0x10"
// are not numbers.
struct Token {
  enum Kind { kEnd, kReadError, kWord };
  // Bytes of a token kept for messages; the rest is only counted.
  static constexpr std::size_t kQuoted = 40;

  Kind kind = kEnd;  // kEnd: input ended before a token began
  int error = 0;     // errno of the failed read, for kReadError
  bool isNumber = false;
  // The value when isNumber. Magnitudes above 2^40 are clamped to 2^40, which
  // keeps them out of every valid range without overflow.
  std::int64_t value = 0;
  std::uint64_t length = 0;   // bytes in the token
  char prefix[kQuoted] = {};  // its first min(length, kQuoted) bytes

  // The token for a message: in double quotes, at most kQuoted bytes of it
  // followed by "..." and its length, every byte outside printable ASCII
  // (and '"', '\\') escaped, as in "ab\x00..." (1048576 bytes).
  std::string quoted() const;
};

class TokenReader {
 public:
  explicit TokenReader(int fd)
      : fd_(fd), buffer_(new char[kBufferSize]) {}
  TokenReader(const TokenReader&) = delete;
  TokenReader& operator=(const TokenReader&) = delete;

  // Skips white space (the C locale's six bytes) and reads one token, leaving
  // the byte that ends it unread. A read error, even inside a token, gives
  // kReadError.
  Token next();

  // Discards input up to and including the next newline, or to the end of
  // input. A read error here is reported by the next call to next().
  void skipLine();

 private:
  // Makes at least one byte available; returns false at the end of input or
  // on a read error (then error_ is set). Both are final.
  bool fill();

  int fd_;
  int error_ = 0;
  bool ended_ = false;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  static constexpr std::size_t kBufferSize = std::size_t{1} << 16;
  // On the heap: the stack may be as small as 64 KiB.
  std::unique_ptr<char[]> buffer_;
};
