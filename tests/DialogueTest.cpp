// SPDX-License-Identifier: MIT
// The program end to end, as a child process on pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "ChildProcess.h"
#include "DialogueSession.h"
#include "LoopbackConnection.h"
#include "ScratchFolder.h"

namespace {

// Three nodes after 0 and 1 are unified: node 1 now hangs under 0, so the groups line drops it and
// gives 0 the size 2, while the parents line still lists all three.
const std::string kAfterFirstTurn =
    "printGroups(id:size): 0:2, 2:1, \n"
    "printParents(node#:parent#): 0:0, 1:0, 2:2, \n";

// The caller passes the quotation marks inside quoted, because a shortened token has its byte
// count after the closing mark. n is the node count, so the message for n = 3 ends in "from 0 to
// 2".
std::string rejected(const std::string& quoted, const char* why, int n) {
  return "unionfind: " + quoted + " is " + why +
         "; enter two node numbers from 0 to " + std::to_string(n - 1) + "\n";
}

// Expected on stderr. On stdout the same event shows only as a newline that ends the open prompt
// line.
const std::string kEnded =
    "unionfind: input ended before two node numbers were read\n";

// Adds the quotation marks itself, unlike rejected, so the token is passed bare. The limit in the
// text is the largest 32-bit signed integer.
std::string countRefused(const std::string& token) {
  return "unionfind: cannot create \"" + token +
         "\" nodes: the count must be from 0 to 2147483647\n";
}

// The example session with one extra node prompt in its first turn, as a
// rejection leaves it.
const std::string kExampleAskedTwice =
    kOpening + created(3) + freshListings(3) + prompt(3) + prompt(3) +
    unifying(0, 1) + kAfterFirstTurn + prompt(3) + unifying(2, 1) + kClosing;

// One whole session: the bytes fed to stdin and the exact stdout, stderr and exit code they must
// give. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique within its suite instantiation.
struct SessionCase {
  const char* name;
  std::string input;
  std::string out;
  int exitCode;
  std::string err;
};

// Keeps failure messages short: googletest prints the parameter, and one case has an input of over
// 100000 bytes.
void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

class SessionTest : public ::testing::TestWithParam<SessionCase> {};

// Both streams are compared whole, so a stray byte, a missing prompt or an unexpected message
// fails the case even when the exit code is right.
TEST_P(SessionTest, PrintsExactlyTheDialogue) {
  const SessionCase& c = GetParam();
  const ChildResult result = runProgram(kProgram, c.input);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.exitCode, c.exitCode);
}

// Carriage return, tab, vertical tab and form feed separate numbers just as spaces and newlines
// do, and "+3", "-0" and "001" read as 3, 0 and 1. A count of 0 or 1 goes straight to the closing
// line, without listings or a prompt. The merge that leaves one group is followed by the closing
// line instead of listings, while a pair already in one group gets unchanged listings and a new
// prompt.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, SessionTest,
    ::testing::Values(
        SessionCase{"Example", "3\n0 1\n2 1\n", kExampleOutput, 0, ""},
        SessionCase{"ExampleWithCrlfAndSigns", "+3\r\n-0 001\r\n2\r\n1\r\n",
                    kExampleOutput, 0, ""},
        SessionCase{"ExampleOnOneLineWithTabs", "3\t0 1\v2\f1", kExampleOutput,
                    0, ""},
        SessionCase{"PairAcrossLines", "3\n0\n\n1\n2 1\n", kExampleOutput, 0,
                    ""},
        SessionCase{"CountZero", "0\n", kOpening + created(0) + kClosing, 0,
                    ""},
        SessionCase{"CountOne", "1\n", kOpening + created(1) + kClosing, 0, ""},
        SessionCase{"CountTwoEndsAfterOneMerge", "2\n1 0\n",
                    kOpening + created(2) + freshListings(2) + prompt(2) +
                        unifying(1, 0) + kClosing,
                    0, ""},
        SessionCase{"RepeatedPairsChangeNothing", "2\n1 1\n0 0\n0 1\n",
                    kOpening + created(2) + freshListings(2) + prompt(2) +
                        unifying(1, 1) + freshListings(2) + prompt(2) +
                        unifying(0, 0) + freshListings(2) + prompt(2) +
                        unifying(0, 1) + kClosing,
                    0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Two outcomes are kept apart. Empty input or a token that is no number counts as 0 nodes and ends
// normally with exit code 0; "3abc" does not become 3. A number outside the range is refused with
// exit code 1 before the constructor's line is printed, and 2147483648 is the first one too large.
INSTANTIATE_TEST_SUITE_P(
    BadCount, SessionTest,
    ::testing::Values(
        SessionCase{"NoInput", "", kOpening + created(0) + kClosing, 0, ""},
        SessionCase{"NotANumber", "3abc\n0 1\n",
                    kOpening + created(0) + kClosing, 0, ""},
        SessionCase{"BareSign", "+\n0 1\n", kOpening + created(0) + kClosing, 0,
                    ""},
        SessionCase{"Negative", "-3\n", kOpening, 1, countRefused("-3")},
        SessionCase{"JustBeyond32Bits", "2147483648\n", kOpening, 1,
                    countRefused("2147483648")},
        SessionCase{"TwentyDigits", "99999999999999999999\n", kOpening, 1,
                    countRefused("99999999999999999999")}),
    [](const auto& info) { return std::string(info.param.name); });

// A rejected token is reported at once, the rest of the line it ends on is
// discarded, and the prompt comes again.
INSTANTIATE_TEST_SUITE_P(
    BadNode, SessionTest,
    ::testing::Values(
        SessionCase{"FirstOutOfRangeDiscardsItsLine", "3\n3 0\n0 1\n2 1\n",
                    kExampleAskedTwice, 0,
                    rejected("\"3\"", "out of range", 3)},
        SessionCase{"FirstCheckedBeforeTheSecondIsRead", "3\n-1 x\n0 1\n2 1\n",
                    kExampleAskedTwice, 0,
                    rejected("\"-1\"", "out of range", 3)},
        SessionCase{"RejectedAtLineEndDiscardsNoMore", "3\n5\n0 1\n2 1\n",
                    kExampleAskedTwice, 0,
                    rejected("\"5\"", "out of range", 3)},
        SessionCase{"SecondNotANumberDiscardsItsLine", "3\n0 x 1 2\n1 2\n0 1\n",
                    kOpening + created(3) + freshListings(3) + prompt(3) +
                        prompt(3) + unifying(1, 2) +
                        "printGroups(id:size): 0:1, 1:2, \n"
                        "printParents(node#:parent#): 0:0, 1:1, 2:1, \n" +
                        prompt(3) + unifying(0, 1) + kClosing,
                    0, rejected("\"x\"", "not a number", 3)},
        SessionCase{"SecondOnTheNextLineDiscardsThatLine",
                    "3\n0\nx 2 1\n0 1\n2 1\n", kExampleAskedTwice, 0,
                    rejected("\"x\"", "not a number", 3)},
        SessionCase{"Decimal", "3\n0 1.5\n0 1\n2 1\n", kExampleAskedTwice, 0,
                    rejected("\"1.5\"", "not a number", 3)},
        SessionCase{"BareSign", "3\n- 0\n0 1\n2 1\n", kExampleAskedTwice, 0,
                    rejected("\"-\"", "not a number", 3)},
        SessionCase{"Beyond32Bits", "3\n4294967296 0\n0 1\n2 1\n",
                    kExampleAskedTwice, 0,
                    rejected("\"4294967296\"", "out of range", 3)},
        SessionCase{"TwentyDigits", "3\n0 99999999999999999999\n0 1\n2 1\n",
                    kExampleAskedTwice, 0,
                    rejected("\"99999999999999999999\"", "out of range", 3)},
        SessionCase{"ControlBytesAreEscaped",
                    std::string("3\n\x01\xff\0 0\n0 1\n2 1\n", 17),
                    kExampleAskedTwice, 0,
                    rejected("\"\\x01\\xff\\x00\"", "not a number", 3)},
        SessionCase{
            "LongTokenIsQuotedShort",
            "3\n" + std::string(100000, 'a') + "\n0 1\n2 1\n",
            kExampleAskedTwice, 0,
            rejected("\"" + std::string(40, 'a') + "...\" (100000 bytes)",
                     "not a number", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// Input that ends while a node is awaited gives exit code 1, unlike input that ends before the
// count. A lone "0" without a newline is taken as the first node, so the pair is still incomplete.
// After a rejection the prompt is printed once more before the end is noticed, and stderr holds
// both messages in that order.
INSTANTIATE_TEST_SUITE_P(
    InputEnds, SessionTest,
    ::testing::Values(
        SessionCase{"AtNodePrompt", "2\n",
                    kOpening + created(2) + freshListings(2) + prompt(2) + "\n",
                    1, kEnded},
        SessionCase{"AfterTheFirstNode", "2\n0",
                    kOpening + created(2) + freshListings(2) + prompt(2) + "\n",
                    1, kEnded},
        SessionCase{"AfterARejection", "2\nx",
                    kOpening + created(2) + freshListings(2) + prompt(2) +
                        prompt(2) + "\n",
                    1, rejected("\"x\"", "not a number", 2) + kEnded},
        // Listings larger than the output's buffer come out in their place,
        // after the lines buffered before them and before the prompt.
        SessionCase{"AfterListingsLargerThanTheBuffer", "20000\n",
                    kOpening + created(20000) + freshListings(20000) +
                        prompt(20000) + "\n",
                    1, kEnded}),
    [](const auto& info) { return std::string(info.param.name); });

// The user answers each prompt only after it has arrived, over a pipe that
// stays open: a prompt stuck in a buffer would hang the dialogue.
TEST(DialogueTest, PromptsArriveBeforeTheProgramWaits) {
  // The default options leave the child's output on a pipe, not a terminal, so nothing is flushed
  // merely because a person might be watching.
  ChildProcess child(kProgram);
  ASSERT_TRUE(child.waitForOutput("How many nodes would you like? "))
      << child.stdoutSoFar();
  child.send("3\n");
  ASSERT_TRUE(child.waitForOutput(prompt(3))) << child.stdoutSoFar();
  child.send("0 1\n");
  ASSERT_TRUE(child.waitForOutput(prompt(3))) << child.stdoutSoFar();
  child.send("2 1\n");
  ASSERT_TRUE(child.waitForOutput(kClosing)) << child.stdoutSoFar();
  // The result holds the output from the very start, including what the waits above have already
  // seen, so it can be compared with the whole example.
  const ChildResult result = child.finish();
  EXPECT_EQ(result.out, kExampleOutput);
  EXPECT_EQ(result.exitCode, 0);
}

// At a terminal a rejected line is answered at once: the program neither
// waits for a second token nor keeps the line's leftovers for the next pair.
TEST(DialogueTest, RejectedLinesAreAnsweredAtOnce) {
  ChildProcess child(kProgram);
  child.send("3\n");
  const std::string start = kOpening + created(3) + freshListings(3);
  // The awaited suffix is the entire output so far, so the later waits, each one prompt longer,
  // cannot be met by a prompt that had already arrived.
  ASSERT_TRUE(child.waitForOutput(start + prompt(3))) << child.stdoutSoFar();
  child.send("x\n");
  ASSERT_TRUE(child.waitForOutput(start + prompt(3) + prompt(3)))
      << child.stdoutSoFar();
  // 4 is out of range for 3 nodes, so "x 1" must vanish with it. If it were kept, x would be
  // rejected in turn, adding a prompt here and a third message to stderr.
  child.send("4 x 1\n");
  ASSERT_TRUE(child.waitForOutput(start + prompt(3) + prompt(3) + prompt(3)))
      << child.stdoutSoFar();
  // Both pairs go in one write: a valid pair must leave the following line unread for the next
  // prompt.
  child.send("0 1\n2 1\n");
  const ChildResult result = child.finish();
  EXPECT_EQ(result.out, start + prompt(3) + prompt(3) + prompt(3) +
                            unifying(0, 1) + kAfterFirstTurn + prompt(3) +
                            unifying(2, 1) + kClosing);
  EXPECT_EQ(result.err, rejected("\"x\"", "not a number", 3) +
                            rejected("\"4\"", "out of range", 3));
  EXPECT_EQ(result.exitCode, 0);
}

// reason is the system's own text for the error, which follows the program's fixed prefix on
// stderr.
struct ReadErrorCase {
  const char* name;
  std::string stdinPath;
  bool closedStdin;
  std::string reason;
};

void PrintTo(const ReadErrorCase& c, std::ostream* os) { *os << c.name; }

class CountReadErrorTest : public ::testing::TestWithParam<ReadErrorCase> {};

// A failed read is not the end of input: it is reported, and nothing is built.
TEST_P(CountReadErrorTest, IsReportedWithItsReason) {
  // The bare opening is what tells this from empty input, which creates 0 nodes and exits with 0.
  const ReadErrorCase& c = GetParam();
  ChildOptions options;
  options.stdinPath = c.stdinPath;
  options.closedStdin = c.closedStdin;
  const ChildResult result = runProgram(kProgram, "", options);
  EXPECT_EQ(result.out, kOpening);
  EXPECT_EQ(result.err,
            "unionfind: cannot read standard input: " + c.reason + "\n");
  EXPECT_EQ(result.exitCode, 1);
}

// Reading a directory fails with EISDIR and reading a closed descriptor with EBADF; the expected
// reasons are the standard texts of these two errors.
INSTANTIATE_TEST_SUITE_P(
    Reads, CountReadErrorTest,
    ::testing::Values(ReadErrorCase{"Directory", "/", false, "Is a directory"},
                      ReadErrorCase{"ClosedStdin", "", true,
                                    "Bad file descriptor"}),
    [](const auto& info) { return std::string(info.param.name); });

// A connection reset by its peer makes a read fail in mid-session.
TEST(DialogueTest, ReadErrorAtANodePromptEndsTheLineAndIsReported) {
  LoopbackConnection connection;
  ChildOptions options;
  options.stdinFd = connection.accepted();
  ChildProcess child(kProgram, options);
  connection.releaseAccepted();
  // Written to the socket directly, not through child.send, because the child's standard input is
  // the other end of this connection.
  ASSERT_EQ(write(connection.client(), "3\n", 2), 2);
  const std::string start = kOpening + created(3) + freshListings(3);
  // The reset must wait for this prompt. Sent earlier, it could strike while the count is still
  // being read, and the test would cover a different path.
  ASSERT_TRUE(child.waitForOutput(start + prompt(3))) << child.stdoutSoFar();
  connection.reset();
  const ChildResult result = child.finish();
  // The open prompt line is ended by a newline, just as at the end of input; only the message on
  // stderr tells the two apart.
  EXPECT_EQ(result.out, start + prompt(3) + "\n");
  EXPECT_EQ(
      result.err,
      "unionfind: cannot read standard input: Connection reset by peer\n");
  EXPECT_EQ(result.exitCode, 1);
}

TEST(DialogueTest, ArgumentsAreIgnored) {
  ChildOptions options;
  // If the 7 were taken as the count, the session would open with 7 nodes instead of the 3 read
  // from stdin.
  options.arguments = {"--help", "7"};
  const ChildResult result = runProgram(kProgram, "3\n0 1\n2 1\n", options);
  EXPECT_EQ(result.out, kExampleOutput);
  EXPECT_EQ(result.exitCode, 0);
}

// The shipped build, which sanitizers do not slow or bloat.
std::string releaseProgram() {
  // An empty string stands for a build that is not there, and REQUIRE_RELEASE_BUILD turns it into
  // a skip.
  const std::string path = kReleaseDir + "/unionfind";
  return std::filesystem::exists(path) ? path : "";
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper, and the test would run on. It also declares the variable named by its
// argument for the rest of the test, so it belongs at the top of the body.
#define REQUIRE_RELEASE_BUILD(program)                  \
  const std::string program = releaseProgram();         \
  if (program.empty())                                  \
  GTEST_SKIP() << "no release build in " << kReleaseDir \
               << "; `make test` builds it first"

// Any count up to the largest is accepted; one that memory cannot hold is
// refused for that reason alone.
TEST(ReleaseBuildTest, CountTooLargeForMemoryIsRefused) {
  REQUIRE_RELEASE_BUILD(program);
  ChildOptions options;
  // 256 MiB. At 8 bytes a node, even the smaller count below needs 800 MB.
  options.addressSpaceLimit = std::size_t{256} << 20;
  // Both counts are within the accepted range, the second being its upper end, so the refusal must
  // come from the allocation. Its message shows the count without quotation marks, unlike the one
  // for a count out of range.
  for (const char* count : {"100000000", "2147483647"}) {
    const ChildResult result =
        runProgram(program, std::string(count) + "\n0 1\n", options);
    EXPECT_EQ(result.out, kOpening);
    EXPECT_EQ(result.err, "unionfind: cannot create " + std::string(count) +
                              " nodes: out of memory\n");
    EXPECT_EQ(result.exitCode, 1);
  }
}

// Every program runs in a stack of 64 KiB, as cat does: a large session
// through each, its listings and its drawing included.
TEST(ReleaseBuildTest, EveryProgramRunsInASmallStack) {
  REQUIRE_RELEASE_BUILD(dialogue);
  ChildOptions small;
  small.stackLimit = std::size_t{64} << 10;
  // Joining 0 with 1 to 99 leaves most of the 100000 nodes alone, so the dialogue cannot finish.
  // It prints its long listings after each pair, then meets the end of input, which is why exit
  // code 1 is expected below.
  std::string input = "100000\n";
  for (int i = 1; i < 100; ++i) input += "0 " + std::to_string(i) + "\n";
  for (const char* program : {"unionfind", "unionfind-trace"}) {
    const ChildResult result =
        runProgram(kReleaseDir + "/" + program, input, small);
    // Overflowing the stack would end the child by a signal, so this is the check that matters
    // most; the ones after it show that the run got as far as the end of its input.
    EXPECT_EQ(result.signal, 0) << program;
    EXPECT_EQ(result.exitCode, 1) << program << ": " << result.err;
    // Matches only from the colon on, leaving open which name each program puts before it.
    EXPECT_NE(result.err.find(": input ended"), std::string::npos)
        << result.err;
  }
  // A complete session to draw: 63 pairs join all 64 nodes to node 0. It is produced without the
  // stack limit, since here it only serves as input for the drawing program.
  const std::string session =
      runProgram(dialogue, "64\n" + [] {
        std::string pairs;
        for (int i = 1; i < 64; ++i) pairs += std::to_string(i) + " 0\n";
        return pairs;
      }()).out;
  for (const bool html : {false, true}) {
    // Starts from a copy of small, so the run with --html keeps the stack limit too.
    ChildOptions draw = small;
    if (html) draw.arguments = {"--html"};
    const ChildResult drawn =
        runProgram(kReleaseDir + "/unionfind-draw", session, draw);
    EXPECT_EQ(drawn.signal, 0) << html;
    EXPECT_EQ(drawn.exitCode, 0) << html << ": " << drawn.err;
    EXPECT_GT(drawn.out.size(), session.size()) << html;
  }
}

// Memory the machine says it cannot back is refused before it is asked
// for, even where the allocation itself would succeed: the dialogue sees a
// machine of 6 MiB free, through a /proc/meminfo of its own, and 10^6
// nodes need 8 MB.
TEST(ReleaseBuildTest, CountBeyondTheFreeMemoryIsRefusedBeforeAllocating) {
  // The skip for a missing build comes first, before any of the setup for the private mount.
  REQUIRE_RELEASE_BUILD(program);
  const char* unshare = "/usr/bin/unshare";
  const ScratchFolder scratch;
  // 6144 kB is 6291456 bytes. Swap is set to 0 so that it cannot add to what counts as free.
  const std::string meminfo =
      scratch.write("meminfo",
                    "MemTotal: 1000000 kB\nMemAvailable: 6144 kB\nSwapFree: "
                    "0 kB\n");
  // A mount namespace of its own, where that file is /proc/meminfo.
  auto seeing = [&](const std::string& run) {
    ChildOptions options;
    // The shell replaces itself with the program through exec, so the exit code and output seen by
    // the test are the program's own. If the mount fails, the program is not started at all.
    const std::string script =
        "mount --bind \"$1\" /proc/meminfo && exec \"$2\"";
    // Private propagation keeps the mount from reaching the rest of the system. The "sh" after the
    // script becomes $0, which makes meminfo $1 and run $2.
    options.arguments = {"--mount", "--propagation", "private", "sh",
                         "-c",      script,          "sh",      meminfo,
                         run};
    return options;
  };
  // Being root is not enough, as a container may still forbid mounts, so the whole setup is first
  // tried with a program that does nothing but succeed.
  if (geteuid() != 0 || access(unshare, X_OK) != 0 ||
      runProgram(unshare, "", seeing("/bin/true")).exitCode != 0)
    GTEST_SKIP() << "needs root, unshare and mount, for a /proc/meminfo of "
                    "its own";
  const ChildOptions options = seeing(program);
  // One count on each side of the limit: 1000000 nodes take 8000000 bytes, more than the 6291456
  // reported, while 500000 take 4000000 and fit. The second shows that the refusal depends on the
  // size.
  for (const auto& [count, refused] :
       {std::pair{"1000000", true}, std::pair{"500000", false}}) {
    const ChildResult result =
        runProgram(unshare, std::string(count) + "\n", options);
    if (refused) {
      EXPECT_EQ(result.out, kOpening) << count;
      EXPECT_EQ(result.err, "unionfind: cannot create " + std::string(count) +
                                " nodes: out of memory\n");
      EXPECT_EQ(result.exitCode, 1);
    } else {
      // Only the start is compared: the input holds nothing but the count, so the session goes on
      // to its listings and then ends for lack of nodes.
      EXPECT_TRUE(result.out.starts_with(kOpening + created(500000))) << count;
    }
  }
}

// A 200 MB count under a 100 MB address-space limit.
TEST(ReleaseBuildTest, HugeTokensFitInAFewKilobytes) {
  REQUIRE_RELEASE_BUILD(program);
  // A file in memory gives the child its input without a disk file and without queueing 200 MiB in
  // the pipe loop.
  const int input = memfd_create("input", MFD_CLOEXEC);
  // The zeros of all 200 writes run on into the "3" written after them, forming a single token of
  // over 200 million digits whose value is 3. The session must therefore match the ordinary
  // example.
  const std::string zeros(1 << 20, '0');
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(write(input, zeros.data(), zeros.size()),
              static_cast<ssize_t>(zeros.size()));
  const std::string rest = "3\n0 1\n2 1\n";
  ASSERT_EQ(write(input, rest.data(), rest.size()),
            static_cast<ssize_t>(rest.size()));
  // The writes left the offset at the end of the file, where a read would find nothing.
  lseek(input, 0, SEEK_SET);
  ChildOptions options;
  options.stdinFd = input;
  // About half the token's length, so a program that stored the token whole could not get the
  // memory for it.
  options.addressSpaceLimit = std::size_t{100} << 20;
  const ChildResult result = runProgram(program, "", options);
  close(input);
  EXPECT_EQ(result.out, kExampleOutput);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

// People run memcheck on programs like this one; bad input must not make it
// complain either.
TEST(ReleaseBuildTest, MemcheckFindsNothingOnBadInput) {
  REQUIRE_RELEASE_BUILD(program);
  const std::string valgrind = "/usr/bin/valgrind";
  if (!std::filesystem::exists(valgrind)) GTEST_SKIP() << "no valgrind";
  ChildOptions options;
  // Exit code 99 marks an error found by valgrind and differs from the 0 and 1 that the program
  // itself returns in these tests. With -q valgrind stays silent unless it has something to
  // report, so the stderr shown on failure is short.
  options.arguments = {"-q", "--error-exitcode=99", "--leak-check=full",
                       program};
  const ChildResult result = runProgram(
      valgrind, "3\nx 1\n0 1\n+ 7\n99999999999999999999 2\n2 1\n", options);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Traced through the input: "x 1" costs one extra prompt before 0 and 1 are unified. Then the
  // bare "+" and the twenty-digit number are each rejected with their lines, so three prompts come
  // before 2 and 1 end the session.
  EXPECT_EQ(result.out, kOpening + created(3) + freshListings(3) + prompt(3) +
                            prompt(3) + unifying(0, 1) + kAfterFirstTurn +
                            prompt(3) + prompt(3) + prompt(3) + unifying(2, 1) +
                            kClosing);
}

}  // namespace
