// Standard output that stops taking bytes: the program must notice at once,
// say so and exit 1, and never block on input it no longer needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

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

}  // namespace
