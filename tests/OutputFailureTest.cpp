// SPDX-License-Identifier: MIT
// Standard output that stops taking bytes: the program must notice at once,
// say so and exit 1, and never block on input it no longer needs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "AvailableMemory.h"
#include "ChildProcess.h"
#include "DialogueSession.h"
#include "ScratchFolder.h"

namespace {

struct CutCase {
  const char* name;
  std::string cutBefore;  // output is capped just inside this text
  std::string input;      // all the input needed to reach it; stdin stays open
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class OutputCutTest : public ::testing::TestWithParam<CutCase> {};

// The file-size limit makes every write past the cut fail. Standard input is
// held open and silent beyond what the cut point needs, so a program that
// read on after the failure would hang instead of exiting.
TEST_P(OutputCutTest, StopsAtTheCutWithStatusOne) {
  const CutCase& c = GetParam();
  const std::size_t at = kExampleOutput.find(c.cutBefore);
  ASSERT_NE(at, std::string::npos);
  const std::size_t cap = at + 3;
  const ScratchFolder scratch;
  ChildOptions options;
  options.stdoutPath = scratch.file("out");
  options.fileSizeLimit = cap;
  ChildProcess child(kProgram, options);
  child.send(c.input);
  const ChildResult result = child.wait(std::chrono::seconds(10));
  EXPECT_FALSE(result.timedOut) << "the program kept waiting for input";
  EXPECT_EQ(scratch.read("out"), kExampleOutput.substr(0, cap));
  EXPECT_EQ(result.err,
            "unionfind: cannot write to standard output: File too large\n");
  EXPECT_EQ(result.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    CutPoints, OutputCutTest,
    ::testing::Values(
        CutCase{"Banner", "Union Find", ""},
        CutCase{"CountPrompt", "How many", ""},
        CutCase{"ConstructionLine", "UnionFind constructor", "3\n"},
        CutCase{"FirstListing", "printParents", "3\n"},
        CutCase{"NodePrompt", "What nodes", "3\n"},
        CutCase{"UnifyingLine", "Unifying 0", "3\n0 1\n"},
        CutCase{"SecondTurnListing", "printGroups(id:size): 0:2", "3\n0 1\n"},
        CutCase{"ClosingLine", "Done", "3\n0 1\n2 1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A full disk is noticed when the prompt is flushed, not after the answer.
TEST(OutputFailureTest, FullDeviceIsReportedBeforeAnyRead) {
  ChildOptions options;
  options.stdoutPath = "/dev/full";
  ChildProcess child(kProgram, options);
  const ChildResult result = child.wait(std::chrono::seconds(10));
  EXPECT_FALSE(result.timedOut) << "the program waited for input";
  EXPECT_EQ(result.err,
            "unionfind: cannot write to standard output: No space left on "
            "device\n");
  EXPECT_EQ(result.exitCode, 1);
}

// Standard output left non-blocking by whoever started the program is
// waited for: a listing larger than the pipe still goes out whole.
TEST(OutputFailureTest, ANonBlockingOutputIsWaitedFor) {
  for (const std::string& program :
       {kProgram, std::string(UNIONFIND_TRACE_BIN)}) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    const ScratchFolder scratch;
    ChildOptions options;
    options.stdinPath = scratch.write("count.txt", "20000\n");
    options.stdoutFd = ends[1];
    ChildProcess child(program, options);
    close(ends[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
      out.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    const ChildResult result = child.wait();
    EXPECT_EQ(result.err,
              "unionfind: input ended before two node numbers were read\n")
        << program;
    EXPECT_TRUE(out.ends_with("19999) ? \n")) << program;
    EXPECT_GT(out.size(), std::size_t{200000});
  }
}

// Memory is compared with what the machine can back before the arrays are
// asked for: an allocation beyond it would succeed, and the process be
// killed as it touched the pages.
TEST(AvailableMemoryTest, IsWhatMeminfoSaysCanBeHad) {
  EXPECT_EQ(availableMemory("MemTotal:       24680692 kB\n"
                            "MemFree:         1000 kB\n"
                            "MemAvailable:   22871568 kB\n"
                            "SwapFree:        2048 kB\n"),
            (std::uint64_t{22871568} + 2048) * 1024);
  EXPECT_EQ(availableMemory("MemAvailable: 4 kB\n"), 4096u);
  EXPECT_EQ(availableMemory("MemAvailableX: 4 kB\nMemFree: 9 kB\n"),
            UINT64_MAX);
  EXPECT_EQ(availableMemory(""), UINT64_MAX);
  EXPECT_EQ(availableMemory("MemAvailable:\n"), UINT64_MAX);
  EXPECT_TRUE(memoryFits(1 << 20));
  EXPECT_FALSE(memoryFits(UINT64_MAX / 2));
}

}  // namespace
