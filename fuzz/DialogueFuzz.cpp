// Runs the whole dialogue in-process with the fuzz input as standard input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "Dialogue.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool isSpace(char c) {
  return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

// Large structures test the allocator and the output volume, not the logic.
bool countTooLarge(std::string_view input) {
  std::size_t i = 0;
  while (i < input.size() && isSpace(input[i])) ++i;
  if (i < input.size() && input[i] == '+') ++i;
  std::size_t digits = 0;
  long value = 0;
  for (; i < input.size() && input[i] >= '0' && input[i] <= '9';
       ++i, ++digits) {
    if (digits < 9) value = value * 10 + (input[i] - '0');
  }
  const bool wholeToken = i == input.size() || isSpace(input[i]);
  return wholeToken && (digits > 9 || value > 2000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (countTooLarge(input)) return 0;

  std::istringstream in(input);
  std::ostringstream out, err;
  std::streambuf* savedIn = std::cin.rdbuf(in.rdbuf());
  std::streambuf* savedOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* savedErr = std::cerr.rdbuf(err.rdbuf());
  const int status = runDialogue();
  std::cin.rdbuf(savedIn);
  std::cout.rdbuf(savedOut);
  std::cerr.rdbuf(savedErr);
  std::cin.clear();
  std::cout.clear();
  std::cerr.clear();

  const std::string text = out.str();
  require(status == 0 || status == 1);
  require(text.starts_with("Union Find\nHow many nodes would you like? "));
  if (status == 1) require(!err.str().empty());
  if (status == 0) {
    require(text.ends_with(
        "Done - all groups have nodes are part of the same group\n"));
  }
  return 0;
}
