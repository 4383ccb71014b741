// The program end to end, as a child process on pipes.
#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"

namespace {

const std::string kProgram = UNIONFIND_BIN;
const std::string kPlainProgram = UNIONFIND_PLAIN_BIN;

const std::string kOpening = "Union Find\nHow many nodes would you like? ";
const std::string kClosing =
    "Done - all groups have nodes are part of the same group\n";

std::string created(int n) {
  return "UnionFind constructor: Creating " + std::to_string(n) + " nodes \n";
}

std::string prompt(int n) {
  return "What nodes two would you like to unify (between 0 & " +
         std::to_string(n - 1) + ") ? ";
}

std::string unifying(int a, int b) {
  return "Unifying " + std::to_string(a) + " with " + std::to_string(b) +
         "...\n";
}

// The example session: 3 nodes, then 0 1, then 2 1.
const std::string kExampleOutput =
    "Union Find\n"
    "How many nodes would you like? UnionFind constructor: Creating 3 nodes \n"
    "printGroups(id:size): 0:1, 1:1, 2:1, \n"
    "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"
    "What nodes two would you like to unify (between 0 & 2) ? Unifying 0 with "
    "1...\n"
    "printGroups(id:size): 0:2, 2:1, \n"
    "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
    "What nodes two would you like to unify (between 0 & 2) ? Unifying 2 with "
    "1...\n"
    "Done - all groups have nodes are part of the same group\n";

const std::string kTwoNodeListings =
    "printGroups(id:size): 0:1, 1:1, \nprintParents(node#:parent#): 0:0, 1:1, "
    "\n";

struct SessionCase {
  const char* name;
  std::string input;
  std::string out;
  int exitCode;
  std::string errMentions;  // empty: stderr must be empty
};

void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

class SessionTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionTest, PrintsExactlyTheDialogue) {
  const SessionCase& c = GetParam();
  const ChildResult result = runProgram(kProgram, c.input);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.exitCode, c.exitCode);
  if (c.errMentions.empty()) {
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_NE(result.err.find(c.errMentions), std::string::npos) << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionTest,
    ::testing::Values(
        SessionCase{"Example", "3\n0 1\n2 1\n", kExampleOutput, 0, ""},
        SessionCase{"ExampleWithCrlfAndSigns", "+3\r\n-0 001\r\n2\r\n1\r\n",
                    kExampleOutput, 0, ""},
        SessionCase{"ExampleOnOneLineWithTabs", "3\t0 1\v2\f1", kExampleOutput,
                    0, ""},
        SessionCase{"NoInput", "", kOpening + created(0) + kClosing, 0, ""},
        SessionCase{"CountNotANumber", "3abc\n0 1\n",
                    kOpening + created(0) + kClosing, 0, ""},
        SessionCase{"CountZero", "0\n", kOpening + created(0) + kClosing, 0,
                    ""},
        SessionCase{"CountOne", "1\n", kOpening + created(1) + kClosing, 0, ""},
        SessionCase{"CountTwoEndsAfterOneMerge", "2\n1 0\n",
                    kOpening + created(2) + kTwoNodeListings + prompt(2) +
                        unifying(1, 0) + kClosing,
                    0, ""},
        SessionCase{"RepeatedPairsChangeNothing", "2\n1 1\n0 0\n0 1\n",
                    kOpening + created(2) + kTwoNodeListings + prompt(2) +
                        unifying(1, 1) + kTwoNodeListings + prompt(2) +
                        unifying(0, 0) + kTwoNodeListings + prompt(2) +
                        unifying(0, 1) + kClosing,
                    0, ""},
        SessionCase{"NegativeCount", "-3\n", kOpening, 1, "\"-3\""},
        SessionCase{"CountBeyond32Bits", "99999999999\n", kOpening, 1,
                    "\"99999999999\""},
        SessionCase{"CountJustBeyond32Bits", "2147483648\n", kOpening, 1,
                    "\"2147483648\""},
        SessionCase{"NodeOutOfRangeAsksAgain", "2\n0 2\n0 1\n",
                    kOpening + created(2) + kTwoNodeListings + prompt(2) +
                        prompt(2) + unifying(0, 1) + kClosing,
                    0, "\"2\""},
        SessionCase{"FirstNodeCheckedFirst", "2\n-1 x\n1 0\n",
                    kOpening + created(2) + kTwoNodeListings + prompt(2) +
                        prompt(2) + unifying(1, 0) + kClosing,
                    0, "\"-1\""},
        SessionCase{"NodeNotANumberAsksAgain", "2\n0 1.5\n0 1\n",
                    kOpening + created(2) + kTwoNodeListings + prompt(2) +
                        prompt(2) + unifying(0, 1) + kClosing,
                    0, "\"1.5\""},
        SessionCase{"NodeBeyond32Bits", "2\n4294967296 0\n1 0\n",
                    kOpening + created(2) + kTwoNodeListings + prompt(2) +
                        prompt(2) + unifying(1, 0) + kClosing,
                    0, "\"4294967296\""},
        SessionCase{"TokensAreTakenTwoAtATime", "3\n0 x 1 2\n1 2\n",
                    kOpening + created(3) +
                        "printGroups(id:size): 0:1, 1:1, 2:1, \n"
                        "printParents(node#:parent#): 0:0, 1:1, 2:2, \n" +
                        prompt(3) + prompt(3) + unifying(1, 2) +
                        "printGroups(id:size): 0:1, 1:2, \n"
                        "printParents(node#:parent#): 0:0, 1:1, 2:1, \n" +
                        prompt(3) + unifying(1, 2) +
                        "printGroups(id:size): 0:1, 1:2, \n"
                        "printParents(node#:parent#): 0:0, 1:1, 2:1, \n" +
                        prompt(3) + "\n",
                    1, "input ended"},
        SessionCase{"InputEndsAtNodePrompt", "2\n",
                    kOpening + created(2) + kTwoNodeListings + prompt(2) + "\n",
                    1, "input ended"},
        SessionCase{"InputEndsInsideAPair", "2\nx",
                    kOpening + created(2) + kTwoNodeListings + prompt(2) + "\n",
                    1, "input ended"}),
    [](const auto& info) { return std::string(info.param.name); });

// The user answers each prompt only after it has arrived, over a pipe that
// stays open: a prompt stuck in a buffer would hang the dialogue.
TEST(DialogueTest, PromptsArriveBeforeTheProgramWaits) {
  ChildProcess child(kProgram);
  ASSERT_TRUE(child.waitForOutput("How many nodes would you like? "))
      << child.stdoutSoFar();
  child.send("3\n");
  ASSERT_TRUE(child.waitForOutput(prompt(3))) << child.stdoutSoFar();
  child.send("0 1\n");
  ASSERT_TRUE(child.waitForOutput(prompt(3))) << child.stdoutSoFar();
  child.send("2 1\n");
  ASSERT_TRUE(child.waitForOutput(kClosing)) << child.stdoutSoFar();
  const ChildResult result = child.finish();
  EXPECT_EQ(result.out, kExampleOutput);
  EXPECT_EQ(result.exitCode, 0);
}

TEST(DialogueTest, FailedWriteEndsWithStatusOne) {
  ChildOptions options;
  options.stdoutPath = "/dev/full";
  const ChildResult result = runProgram(kProgram, "3\n0 1\n2 1\n", options);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("cannot write"), std::string::npos) << result.err;
}

// The sanitizers reserve more address space than any limit allows, so this
// runs the program built without them.
TEST(DialogueTest, CountTooLargeForMemoryIsRefused) {
  ChildOptions options;
  options.addressSpaceLimit = std::size_t{256} << 20;
  const ChildResult result =
      runProgram(kPlainProgram, "100000000\n0 1\n", options);
  EXPECT_EQ(result.out, kOpening);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("100000000"), std::string::npos) << result.err;
}

TEST(DialogueTest, ArgumentsAreIgnored) {
  ChildOptions options;
  options.arguments = {"--help", "7"};
  const ChildResult result = runProgram(kProgram, "3\n0 1\n2 1\n", options);
  EXPECT_EQ(result.out, kExampleOutput);
  EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
