// SPDX-License-Identifier: MIT
#include "DialogueInput.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>

#include "Messages.h"
#include "Transcript.h"

namespace {

constexpr std::string_view kReadFailure = "cannot read standard input";

// Returns whether token names a node of 0 … n-1, reporting it if not.
bool acceptNode(const Token& token, int n) {
  if (token.isNumber && token.value >= 0 && token.value < n) return true;
  reportProblem(token.quoted() +
                (token.isNumber ? " is out of range" : " is not a number") +
                "; enter two node numbers from 0 to " + std::to_string(n - 1));
  return false;
}

enum class NodeRead { kValid, kRejected, kStopped };

// Reads one node into node. A rejected token takes the rest of its line with
// it; the end of input or a read error ends the output line and is reported.
NodeRead readNode(TokenReader& in, int n, int& node, std::ostream& out) {
  const Token token = in.next();
  if (token.kind != Token::kWord) {
    out << std::endl;
    if (token.kind == Token::kReadError) {
      reportProblem(kReadFailure, token.error);
    } else {
      reportProblem("input ended before two node numbers were read");
    }
    return NodeRead::kStopped;
  }
  if (!acceptNode(token, n)) {
    in.skipLine();
    return NodeRead::kRejected;
  }
  node = static_cast<int>(token.value);
  return NodeRead::kValid;
}

}  // namespace

void reportProblem(std::string_view message, int error) {
  reportError("unionfind", message, error);
}

bool outputWritten(std::ostream& out) {
  if (out.flush()) return true;
  // The write that failed set errno, and nothing since has failed to change
  // it: formatting and flushing a stream in a failed state make no calls.
  const int error = errno;
  reportProblem(error == 0 ? std::string("cannot write to standard output")
                           : std::string("cannot write to standard output: ") +
                                 std::strerror(error));
  return false;
}

CountAnswer askCount(TokenReader& in, std::ostream& out) {
  out << transcript::kCountPrompt;
  if (!outputWritten(out)) return {};
  const Token token = in.next();
  if (token.kind == Token::kReadError) {
    reportProblem(kReadFailure, token.error);
    return {};
  }
  if (token.kind == Token::kEnd || !token.isNumber) return {true, 0};
  if (token.value < 0 || token.value > std::numeric_limits<int>::max()) {
    reportProblem("cannot create " + token.quoted() +
                  " nodes: the count must be from 0 to 2147483647");
    return {};
  }
  return {true, static_cast<int>(token.value)};
}

PairAnswer askPair(TokenReader& in, int n, std::ostream& out) {
  for (;;) {
    out << transcript::kNodePrompt << n - 1 << transcript::kNodePromptEnd;
    if (!outputWritten(out)) return {};
    PairAnswer pair{true, 0, 0};
    NodeRead read = readNode(in, n, pair.first, out);
    if (read == NodeRead::kValid) read = readNode(in, n, pair.second, out);
    if (read == NodeRead::kValid) return pair;
    if (read == NodeRead::kStopped) return {};
  }
}
