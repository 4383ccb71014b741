// SPDX-License-Identifier: MIT
// Runs the whole dialogue in-process on the fuzz input, untraced and traced,
// and checks that tracing only adds its own lines.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "Dialogue.h"
#include "Require.h"
#include "StreamRedirect.h"
#include "TokenReader.h"
#include "Transcript.h"

namespace {

struct Run {
  int status;
  std::string out, err;
};

Run runOn(int input, bool trace) {
  lseek(input, 0, SEEK_SET);
  std::ostringstream out, err;
  int status;
  {
    StreamRedirect toOut(std::cout, out.rdbuf());
    StreamRedirect toErr(std::cerr, err.rdbuf());
    status = runDialogue(trace, input);
  }
  return {status, out.str(), err.str()};
}

// The untraced text: the traced one without its trace lines.
std::string withoutTrace(const std::string& text) {
  std::string kept;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    using namespace transcript;
    if (line.starts_with(kLookingFor) || line.starts_with(kAbort) ||
        line.starts_with(kUnifyCall) || line.starts_with(kUnionCall))
      continue;
    kept += line;
    if (!lines.eof()) kept += '\n';
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const int input = memfd_create("input", MFD_CLOEXEC);
  require(write(input, data, size) == static_cast<ssize_t>(size));
  lseek(input, 0, SEEK_SET);
  // Large structures test the allocator and the output volume, not the logic.
  const Token count = TokenReader(input).next();
  if (count.isNumber && count.value > 2000) {
    close(input);
    return 0;
  }

  const Run plain = runOn(input, false);
  const Run traced = runOn(input, true);
  close(input);

  require(plain.status == 0 || plain.status == 1);
  require(plain.out.starts_with("Union Find\nHow many nodes would you like? "));
  if (plain.status == 1) require(!plain.err.empty());
  if (plain.status == 0) {
    require(plain.out.ends_with(
        "Done - all groups have nodes are part of the same group\n"));
  }
  require(traced.status == plain.status);
  require(traced.err == plain.err);
  require(withoutTrace(traced.out) == plain.out);
  return 0;
}
