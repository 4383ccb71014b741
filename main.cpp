// unionfind: an interactive demonstration of a disjoint-set structure.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "Dialogue.h"
#include "UnionFind.h"

#ifndef UNIONFIND_TRACE
#define UNIONFIND_TRACE 0
#endif

namespace {

// The C locale's white space.
bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// Reads the next white-space-separated token into token, first flushing the
// stream tied to in so that a pending prompt is visible. Returns false, with
// token empty, when input ends first.
bool readToken(std::istream& in, std::string& token) {
  if (std::ostream* tied = in.tie()) tied->flush();
  token.clear();
  std::streambuf* source = in.rdbuf();
  int c = source->sgetc();
  while (c != EOF && isSpace(c)) c = source->snextc();
  while (c != EOF && !isSpace(c)) {
    token.push_back(static_cast<char>(c));
    c = source->snextc();
  }
  return !token.empty();
}

// A token is a number when it is an optional sign followed by decimal digits
// only. Magnitudes beyond 32 bits are clamped, which keeps them out of every
// valid range without overflowing.
std::optional<std::int64_t> parseNumber(std::string_view token) {
  std::size_t i = 0;
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    i = 1;
  }
  if (i == token.size()) return std::nullopt;
  constexpr std::int64_t kClamp = std::int64_t{1} << 40;
  std::int64_t value = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return std::nullopt;
    value = std::min(kClamp, value * 10 + (token[i] - '0'));
  }
  return negative ? -value : value;
}

int failure(std::string_view message) {
  std::cerr << "unionfind: " << message << std::endl;
  return 1;
}

int writeFailure() { return failure("cannot write to standard output"); }

// Reports why token is not a node of 0 … n-1, or returns false if it is one.
bool rejectNode(const std::string& token, std::optional<std::int64_t> value,
                int n) {
  if (value && *value >= 0 && *value < n) return false;
  std::cerr << "unionfind: \"" << token << "\" is "
            << (value ? "out of range" : "not a number")
            << "; enter two node numbers from 0 to " << n - 1 << std::endl;
  return true;
}

}  // namespace

int runDialogue() {
  const bool debug = UNIONFIND_TRACE;
  // Reused for every read, so short tokens never allocate.
  std::string first;
  std::string second;
  first.reserve(32);
  second.reserve(32);

  std::cout << "Union Find\n";
  std::cout << "How many nodes would you like? ";
  int N = 0;
  if (readToken(std::cin, first)) {
    if (const auto count = parseNumber(first)) {
      if (*count < 0 || *count > std::numeric_limits<int>::max()) {
        return failure("cannot create \"" + first +
                       "\" nodes: the count must be from 0 to 2147483647");
      }
      N = static_cast<int>(*count);
    }
  }
  if (!std::cout) return writeFailure();

  std::optional<UnionFind> built;
  try {
    built.emplace(N, debug);
  } catch (const std::bad_alloc&) {
    return failure("cannot create " + std::to_string(N) +
                   " nodes: out of memory");
  }
  UnionFind& myUF = *built;
  if (!std::cout) return writeFailure();

  while (myUF.countGroups() > 1) {
    myUF.printGroups();
    myUF.printParents();
    int node1 = 0;
    int node2 = 0;
    for (;;) {
      std::cout << "What nodes two would you like to unify (between 0 & "
                << N - 1 << ") ? ";
      const bool gotPair =
          readToken(std::cin, first) && readToken(std::cin, second);
      if (!std::cout) return writeFailure();  // the prompt was flushed
      if (!gotPair) {
        std::cout << std::endl;
        return failure("input ended before two node numbers were read");
      }
      const auto value1 = parseNumber(first);
      const auto value2 = parseNumber(second);
      if (rejectNode(first, value1, N) || rejectNode(second, value2, N)) {
        continue;
      }
      node1 = static_cast<int>(*value1);
      node2 = static_cast<int>(*value2);
      break;
    }
    std::cout << "Unifying " << node1 << " with " << node2 << "..."
              << std::endl;
    myUF.unify(node1, node2);
    if (!myUF.isConnected(node1, node2)) {
      std::cerr << __FILE__ << ":" << __LINE__
                << ": check myUF.isConnected(node1, node2) failed: "
                   "main(): isConnected() failed!"
                << std::endl;
      std::abort();
    }
    if (!std::cout) return writeFailure();
  }
  std::cout << "Done - all groups have nodes are part of the same group"
            << std::endl;
  if (!std::cout) return writeFailure();
  return 0;
}

#ifndef UNIONFIND_NO_MAIN
int main() { return runDialogue(); }
#endif
