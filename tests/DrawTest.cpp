// SPDX-License-Identifier: MIT
// unionfind-draw end to end: the text filter, the HTML page in a real
// browser, and every kind of bad input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DialogueSession.h"
#include "DrawFilter.h"
#include "MemoryFile.h"
#include "Output.h"
#include "ReferenceForest.h"
#include "ScratchFolder.h"
#include "StreamRedirect.h"

namespace {

const std::string kDraw = UNIONFIND_DRAW_BIN;

// The example session with its drawings and the account of each turn.
const std::string kExampleDrawn =
    "Union Find\n"
    "How many nodes would you like? UnionFind constructor: Creating 3 nodes \n"
    "printGroups(id:size): 0:1, 1:1, 2:1, \n"
    "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"
    "  turn 1: 3 groups\n"
    "  0 (size 1)\n"
    "  1 (size 1)\n"
    "  2 (size 1)\n"
    "What nodes two would you like to unify (between 0 & 2) ? Unifying 0 with "
    "1...\n"
    "  find 0: 0 is a root; find 1: 1 is a root\n"
    "  union: root 1 (size 1) goes under root 0 (size 1), a tie, won by the "
    "first node's root; the group has 2 nodes\n"
    "  check: find 0: 0 is a root; find 1: 1 \u2192 0 (1 link)\n"
    "printGroups(id:size): 0:2, 2:1, \n"
    "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
    "  turn 2: 2 groups (* marks 0 and 1, just unified)\n"
    "  0* (size 2)\n"
    "  \u2514\u2500\u2500 1*  \u2190 merged\n"
    "  2 (size 1)\n"
    "What nodes two would you like to unify (between 0 & 2) ? Unifying 2 with "
    "1...\n"
    "  find 2: 2 is a root; find 1: 1 \u2192 0 (1 link)\n"
    "  union: root 2 (size 1) goes under root 0 (size 2), the larger; the "
    "group has 3 nodes\n"
    "  check: find 2: 2 \u2192 0 (1 link); find 1: 1 \u2192 0 (1 link)\n"
    "Done - all groups have nodes are part of the same group\n"
    "  final forest: 1 group (* marks 2 and 1, just unified)\n"
    "  0 (size 3)\n"
    "  \u251c\u2500\u2500 1*\n"
    "  \u2514\u2500\u2500 2*  \u2190 merged\n";

TEST(DrawTextTest, DrawsTheExampleSessionExactly) {
  const ChildResult result = runProgram(kDraw, kExampleOutput);
  EXPECT_EQ(result.out, kExampleDrawn);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exitCode, 0);
}

// Compression re-points links without a merge; both kinds are marked, and
// nodes left alone are not.
TEST(DrawTextTest, MarksMergedAndCompressedLinks) {
  const std::string transcript =
      created(5) +
      "printGroups(id:size): 0:4, 4:1, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:1, 3:2, 4:4, \n"
      "Unifying 3 with 4...\n"
      "printGroups(id:size): 0:5, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:0, 3:0, 4:0, \n";
  const ChildResult result = runProgram(kDraw, transcript);
  EXPECT_NE(result.out.find("  turn 2: 1 group (* marks 3 and 4, just "
                            "unified)\n"
                            "  0 (size 5)\n"
                            "  \u251c\u2500\u2500 1\n"
                            "  \u251c\u2500\u2500 2  \u2190 compressed\n"
                            "  \u251c\u2500\u2500 3*  \u2190 compressed\n"
                            "  \u2514\u2500\u2500 4*  \u2190 merged\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.exitCode, 0);
}

std::string repeat(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The lines a drawing adds: every one starts with two spaces.
std::string drawingLines(const std::string& text) {
  std::string lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("  ")) lines += line + "\n";
  return lines;
}

// A traced session draws the same forests as the plain one: the trace lines
// add no state.
TEST(DrawTextTest, DrawsATracedSessionAlike) {
  const ChildResult traced =
      runProgram(kDraw, runProgram(UNIONFIND_TRACE_BIN, "3\n0 1\n2 1\n").out);
  EXPECT_EQ(drawingLines(traced.out), drawingLines(kExampleDrawn));
  EXPECT_EQ(traced.exitCode, 0);
}

// Colour only at a terminal (script(1) gives the program one), and not when
// NO_COLOR is set. A bold root is reset before its line ends.
TEST(DrawTextTest, ColoursATerminalUnlessNoColorIsSet) {
  if (!std::filesystem::exists("/usr/bin/script"))
    GTEST_SKIP() << "no script(1) to give the program a terminal";
  const ScratchFolder scratch;
  const std::string saved = scratch.write("session.txt", kExampleOutput);
  struct Case {
    std::string command;
    bool coloured;
  };
  for (const Case& c : {Case{"'" + kDraw + "' " + saved, true},
                        Case{"NO_COLOR=1 '" + kDraw + "' " + saved, false},
                        Case{"'" + kDraw + "' " + saved + " | cat", false}}) {
    ChildOptions options;
    options.arguments = {"-qec", c.command, "/dev/null"};
    const ChildResult result = runProgram("/usr/bin/script", "", options);
    EXPECT_EQ(result.out.find("\x1b[") != std::string::npos, c.coloured)
        << c.command;
    EXPECT_EQ(
        result.out.find("  \x1b[1m0 (size 3)\x1b[0m\r\n") != std::string::npos,
        c.coloured)
        << result.out;
    EXPECT_NE(result.out.find("final forest"), std::string::npos) << c.command;
  }
}

// The whole pipeline over a held-open pipe: each prompt reaches the user
// before either program waits.
// Recording a page with -o shows the same live text on standard output,
// and leaves the page once the session ends.
TEST(DrawTextTest, RunsLiveBehindTheDialogue) {
  const ScratchFolder scratch;
  for (const std::string& flags :
       {std::string(), "--html -o '" + scratch.file("lesson.html") + "'"}) {
    ChildOptions options;
    options.arguments = {"-c", "'" + kProgram + "' | '" + kDraw + "' " + flags};
    ChildProcess child("/bin/sh", options);
    ASSERT_TRUE(child.waitForOutput("How many nodes would you like? "))
        << child.stdoutSoFar();
    child.send("3\n");
    ASSERT_TRUE(child.waitForOutput("  2 (size 1)\n" + prompt(3)))
        << child.stdoutSoFar();
    child.send("0 1\n");
    ASSERT_TRUE(child.waitForOutput("  2 (size 1)\n" + prompt(3)))
        << child.stdoutSoFar();
    child.send("2 1\n");
    const ChildResult result = child.finish();
    EXPECT_EQ(result.out, kExampleDrawn) << flags;
    EXPECT_EQ(result.exitCode, 0) << flags;
  }
  const std::string page = scratch.read("lesson.html");
  EXPECT_TRUE(page.ends_with("</html>\n"));
  EXPECT_NE(page.find("id=\"turn-2-step-5\""), std::string::npos);
}

// A session above --max-nodes passes through undrawn, whole: large enough
// that the kernel moves it in several steps, both into a pipe and into a
// file.
TEST(DrawTextTest, PassesLargeSessionsThroughUndrawn) {
  std::string input = "400\n";
  for (int i = 1; i < 400; ++i) input += "0 " + std::to_string(i) + "\n";
  const ChildResult session = runProgram(kProgram, input);
  ASSERT_GT(session.out.size(), std::size_t{1} << 20);  // the kernel's step
  const std::string note =
      "unionfind-draw: standard input: the session has 400 nodes, more "
      "than --max-nodes allows (64); nothing is drawn\n";
  const ChildResult piped = runProgram(kDraw, session.out);
  EXPECT_EQ(piped.out, session.out);
  EXPECT_EQ(piped.err, note);
  EXPECT_EQ(piped.exitCode, 0);

  const ScratchFolder scratch;
  ChildOptions toFile;
  toFile.stdinPath = scratch.write("session.txt", session.out);
  toFile.arguments = {"-o", scratch.file("drawn.txt")};
  const ChildResult filed = runProgram(kDraw, "", toFile);
  EXPECT_EQ(scratch.read("drawn.txt"), session.out);
  EXPECT_EQ(filed.exitCode, 0);

  toFile.arguments = {"-o", "/dev/full"};
  const ChildResult full = runProgram(kDraw, "", toFile);
  EXPECT_EQ(full.err, note +
                          "unionfind-draw: cannot write to /dev/full: No space "
                          "left on device\n");
  EXPECT_EQ(full.exitCode, 1);
}

TEST(DrawTextTest, DrawsWhatACutShortSessionHas) {
  const std::string cut = kExampleOutput.substr(
      0, kExampleOutput.find("Unifying 2 with 1"));  // ends at a prompt
  const ChildResult result = runProgram(kDraw, cut);
  EXPECT_EQ(result.out,
            kExampleDrawn.substr(0, kExampleDrawn.find("Unifying 2 with 1")));
  EXPECT_EQ(result.exitCode, 0);
}

// A last line without its newline is still read, and its drawing starts on
// a line of its own.
TEST(DrawTextTest, DrawsAfterAnUnterminatedLastLine) {
  const std::string cut =
      kExampleOutput.substr(0, kExampleOutput.find("1:1, 2:2, \n") + 10);
  const ChildResult result = runProgram(kDraw, cut);
  EXPECT_EQ(result.out, cut + "\n" +
                            "  turn 1: 3 groups\n"
                            "  0 (size 1)\n"
                            "  1 (size 1)\n"
                            "  2 (size 1)\n");
}

// Hand-made shapes, drawn exactly: a grandchild under a child that is not
// the last has the bar of its parent's line before it; the final forest
// includes what the closing check's own finds compress (3 is re-pointed by
// isConnected, after unify hung its root 2 under 0).
TEST(DrawTextTest, DrawsGrandchildrenAndTheClosingChecksCompression) {
  const std::string transcript =
      created(4) +
      "printGroups(id:size): 0:2, 2:2, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:2, 3:2, \n"
      "Unifying 0 with 3...\n" +
      kClosing;
  const ChildResult result = runProgram(kDraw, transcript);
  EXPECT_EQ(result.out,
            created(4) +
                "printGroups(id:size): 0:2, 2:2, \n"
                "printParents(node#:parent#): 0:0, 1:0, 2:2, 3:2, \n"
                "  turn 1: 2 groups\n"
                "  0 (size 2)\n"
                "  \u2514\u2500\u2500 1\n"
                "  2 (size 2)\n"
                "  \u2514\u2500\u2500 3\n"
                "Unifying 0 with 3...\n"
                "  find 0: 0 is a root; find 3: 3 \u2192 2 (1 link)\n"
                "  union: root 2 (size 2) goes under root 0 (size 2), "
                "a tie, won by the first node's root; the group has 4 "
                "nodes\n"
                "  check: find 0: 0 is a root; find 3: 3 \u2192 2 "
                "\u2192 0 (2 links); compression re-points 3 at 0\n" +
                kClosing +
                "  final forest: 1 group (* marks 0 and 3, just "
                "unified)\n"
                "  0* (size 4)\n"
                "  \u251c\u2500\u2500 1\n"
                "  \u251c\u2500\u2500 2  \u2190 merged\n"
                "  \u2514\u2500\u2500 3*  \u2190 compressed\n");

  const std::string nested =
      created(5) +
      "printGroups(id:size): 0:5, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:1, 3:0, 4:3, \n";
  EXPECT_EQ(runProgram(kDraw, nested).out,
            nested +
                "  turn 1: 1 group\n"
                "  0 (size 5)\n"
                "  \u251c\u2500\u2500 1\n"
                "  \u2502   \u2514\u2500\u2500 2\n"
                "  \u2514\u2500\u2500 3\n"
                "      \u2514\u2500\u2500 4\n");
}

// A pair already in one group merges nothing, and the account says so.
TEST(DrawTextTest, TellsOfAPairAlreadyInOneGroup) {
  const std::string transcript =
      created(3) +
      "printGroups(id:size): 0:2, 2:1, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
      "Unifying 1 with 0...\n"
      "printGroups(id:size): 0:2, 2:1, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:2, \n";
  EXPECT_EQ(runProgram(kDraw, transcript).out,
            created(3) +
                "printGroups(id:size): 0:2, 2:1, \n"
                "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
                "  turn 1: 2 groups\n"
                "  0 (size 2)\n"
                "  \u2514\u2500\u2500 1\n"
                "  2 (size 1)\n"
                "Unifying 1 with 0...\n"
                "  find 1: 1 \u2192 0 (1 link); find 0: 0 is a root\n"
                "  union: 1 and 0 are already in one group (root 0, size 2); "
                "nothing is merged\n"
                "  check: find 1: 1 \u2192 0 (1 link); find 0: 0 is a root\n"
                "printGroups(id:size): 0:2, 2:1, \n"
                "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
                "  turn 2: 2 groups (* marks 1 and 0, already in one group)\n"
                "  0* (size 2)\n"
                "  \u2514\u2500\u2500 1*\n"
                "  2 (size 1)\n");
}

// A chain as deep as its node count: every line stays short, shows its
// depth past the indent limit, and the drawing grows linearly.
TEST(DrawTextTest, DrawsAVeryDeepChainWithABoundedIndent) {
  constexpr int n = 100'000;
  std::string transcript = created(n) +
                           "printGroups(id:size): 0:" + std::to_string(n) +
                           ", \nprintParents(node#:parent#): ";
  for (int i = 0; i < n; ++i)
    transcript +=
        std::to_string(i) + ":" + std::to_string(i == 0 ? 0 : i - 1) + ", ";
  transcript += "\n";
  ChildOptions options;
  options.arguments = {"--max-nodes=100000"};
  const ChildResult result = runProgram(kDraw, transcript, options);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  ASSERT_TRUE(result.out.starts_with(transcript));
  const std::string drawing = result.out.substr(transcript.size());
  std::size_t longest = 0, lines = 0;
  std::istringstream in(drawing);
  for (std::string line; std::getline(in, line); ++lines)
    longest = std::max(longest, line.size());
  EXPECT_EQ(lines, std::size_t{n} + 1);
  EXPECT_LT(longest, 250u);
  EXPECT_NE(drawing.find("\u2514\u2500\u2500 99999 (depth 99999)\n"),
            std::string::npos);
  // Up to the limit, the indent is drawn in full.
  EXPECT_NE(
      drawing.find("\n  " + repeat("    ", 16) + "\u2514\u2500\u2500 17\n"),
      std::string::npos);
  EXPECT_NE(drawing.find("\n  \u2026 " + repeat("    ", 16) +
                         "\u2514\u2500\u2500 18 (depth 18)\n"),
            std::string::npos);
}

// 44 rejected answers put 44 prompts before the pair on one line; the pair
// at its end still counts, so the final forest is one group.
TEST(DrawTextTest, FindsThePairAtTheEndOfAVeryLongLine) {
  std::string input = "3\n0 1\n";
  for (int i = 0; i < 44; ++i) input += "x\n";
  input += "2 1\n";
  const ChildResult session = runProgram(kProgram, input);
  ASSERT_EQ(session.exitCode, 0);
  const ChildResult result = runProgram(kDraw, session.out);
  EXPECT_TRUE(result.out.ends_with(kClosing +
                                   "  final forest: 1 group (* marks 2 and 1, "
                                   "just unified)\n"
                                   "  0 (size 3)\n"
                                   "  \u251c\u2500\u2500 1*\n"
                                   "  \u2514\u2500\u2500 2*  \u2190 merged\n"))
      << result.out;
  EXPECT_EQ(result.err, "");
}

// Line endings, session edges and what a closing line ends.
TEST(DrawTextTest, SessionEdges) {
  // CRLF: the same drawings as LF.
  std::string crlf;
  for (char c : kExampleOutput)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(drawingLines(runProgram(kDraw, crlf).out),
            drawingLines(kExampleDrawn));

  // One node: no turn, but a final forest.
  const std::string one = kOpening + created(1) + kClosing;
  EXPECT_EQ(runProgram(kDraw, one).out,
            one + "  final forest: 1 group\n  0 (size 1)\n");

  // Exactly --max-nodes nodes is drawn.
  ChildOptions three;
  three.arguments = {"--max-nodes=3"};
  EXPECT_EQ(runProgram(kDraw, kExampleOutput, three).out, kExampleDrawn);

  // After the closing line, listings belong to no session.
  const std::string after = kExampleOutput + freshListings(3);
  const ChildResult afterResult = runProgram(kDraw, after);
  EXPECT_EQ(afterResult.out, kExampleDrawn + freshListings(3));
  EXPECT_EQ(afterResult.exitCode, 0);
}

// Two sessions in one transcript: each numbers its turns from 1.
TEST(DrawTextTest, NumbersTheTurnsOfEachSession) {
  const ChildResult result = runProgram(kDraw, kExampleOutput + kExampleOutput);
  EXPECT_EQ(result.out, kExampleDrawn + kExampleDrawn);
}

struct BadTranscriptCase {
  const char* name;
  std::string transcript;
  std::string message;  // after "standard input: "
};

void PrintTo(const BadTranscriptCase& c, std::ostream* os) { *os << c.name; }

class BadTranscriptTest : public ::testing::TestWithParam<BadTranscriptCase> {};

// Every byte still goes through the filter; the drawing stops with a
// message naming the line, and the status is 1. A page is not written.
TEST_P(BadTranscriptTest, IsReportedWithItsLineNumber) {
  const BadTranscriptCase& c = GetParam();
  const ChildResult filter = runProgram(kDraw, c.transcript);
  EXPECT_EQ(drawingLines(filter.out).find("final forest"), std::string::npos);
  std::string undrawn;  // the output without its drawings
  std::istringstream lines(filter.out);
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("  ")) undrawn += line + "\n";
  EXPECT_EQ(undrawn, c.transcript);
  EXPECT_EQ(filter.err, "unionfind-draw: standard input: " + c.message + "\n");
  EXPECT_EQ(filter.exitCode, 1);

  ChildOptions html;
  html.arguments = {"--html"};
  const ChildResult page = runProgram(kDraw, c.transcript, html);
  EXPECT_EQ(page.out, "");
  EXPECT_EQ(page.err, filter.err);
  EXPECT_EQ(page.exitCode, 1);
}

// A three-node session whose first listings are these.
std::string threeNodes(const std::string& listings) {
  return kOpening + created(3) + listings + kClosing;
}

INSTANTIATE_TEST_SUITE_P(
    Listings, BadTranscriptTest,
    ::testing::Values(
        BadTranscriptCase{
            "ParentOutOfRange",
            threeNodes("printGroups(id:size): 0:1, 1:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:1, 2:7, \n"),
            "line 4: node 2 has parent 7, outside 0 to 2"},
        BadTranscriptCase{
            "ParentEqualToN",
            threeNodes("printParents(node#:parent#): 0:0, 1:1, 2:3, \n"),
            "line 3: node 2 has parent 3, outside 0 to 2"},
        BadTranscriptCase{
            "NegativeParent",
            threeNodes("printParents(node#:parent#): 0:0, 1:-1, 2:2, \n"),
            "line 3: node 1 has parent -1, outside 0 to 2"},
        BadTranscriptCase{
            "MisnumberedEntries",
            threeNodes("printParents(node#:parent#): 0:0, 2:2, 1:1, \n"),
            "line 3: the parent listing has node 2 where node 1 belongs"},
        BadTranscriptCase{
            "RepeatedEntry",
            threeNodes("printParents(node#:parent#): 0:0, 0:0, 2:2, \n"),
            "line 3: the parent listing has node 0 where node 1 belongs"},
        BadTranscriptCase{
            "Cycle",
            threeNodes("printGroups(id:size): 0:3, \n"
                       "printParents(node#:parent#): 0:0, 1:2, 2:1, \n"),
            "line 4: the parent links of node 1 form a cycle"},
        BadTranscriptCase{
            "SizeDoesNotMatch",
            threeNodes("printGroups(id:size): 0:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"),
            "line 4: the group listing gives root 0 size 1, but the parents "
            "give it 2"},
        BadTranscriptCase{
            "GroupListingNamesANonRoot",
            threeNodes("printGroups(id:size): 0:2, 1:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"),
            "line 4: the group listing names 1, which is not a root"},
        BadTranscriptCase{
            "GroupListingLeavesOutARoot",
            threeNodes("printGroups(id:size): 0:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"),
            "line 4: the group listing does not list root 1"},
        BadTranscriptCase{
            "GroupListingNamesARootTwice",
            threeNodes("printGroups(id:size): 0:1, 0:1, 1:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"),
            "line 4: the group listing names 0 twice"},
        BadTranscriptCase{
            "GroupListingOutOfOrder",
            threeNodes("printGroups(id:size): 2:1, 0:2, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"),
            "line 4: the group listing names 0 after 2, out of order"},
        BadTranscriptCase{"GroupListingWithoutParents",
                          threeNodes("printGroups(id:size): 0:1, 1:1, 2:1, \n"
                                     "Unifying 0 with 1...\n"),
                          "line 4: a group listing without its parent listing"},
        BadTranscriptCase{
            "TooFewEntries",
            threeNodes("printGroups(id:size): 0:1, 1:1, \n"
                       "printParents(node#:parent#): 0:0, 1:1, \n"),
            "line 4: the parent listing has 2 entries for 3 nodes"},
        BadTranscriptCase{
            "NotEntries",
            threeNodes("printGroups(id:size): 0:1, 1:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:x, 2:2, \n"),
            "line 4: the parent listing is not a list of node:parent "
            "entries"},
        BadTranscriptCase{
            "PairEqualToN",
            threeNodes(freshListings(3) + "Unifying 0 with 3...\n"),
            "line 5: the pair 0 with 3 names a node outside 0 to 2"},
        BadTranscriptCase{
            "ClosingWithTwoGroupsLeft",
            threeNodes(freshListings(3) + "Unifying 0 with 1...\n"),
            "line 6: the closing line says one group is left, but "
            "the forest has 2 groups"},
        BadTranscriptCase{
            "ClosingWithNoTurn", threeNodes(""),
            "line 3: the closing line says one group is left, but "
            "the forest has 3 groups"},
        BadTranscriptCase{
            "NegativeCount", kOpening + created(-5) + kClosing,
            "line 2: the construction line creates -5 nodes, not a "
            "count from 0 to 2147483647"},
        BadTranscriptCase{
            "CountBeyond32Bits",
            kOpening + "UnionFind constructor: Creating 2147483648 nodes \n" +
                freshListings(3),
            "line 2: the construction line creates 2147483648 nodes, "
            "not a count from 0 to 2147483647"},
        BadTranscriptCase{
            "GroupListingLeavesOutTheLastRoot",
            threeNodes("printGroups(id:size): 0:1, 1:1, \n"
                       "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"),
            "line 4: the group listing does not list root 2"},
        BadTranscriptCase{
            "GroupIdEqualToN",
            threeNodes("printGroups(id:size): 0:1, 1:1, 2:1, 3:1, \n"
                       "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"),
            "line 4: group id 3 is not a node"},
        BadTranscriptCase{
            "GroupListingWithARootTooMany",
            threeNodes("printGroups(id:size): 0:2, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
                       "Unifying 2 with 0...\n"
                       "printGroups(id:size): 0:3, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"),
            "line 7: the group listing gives root 0 size 3, but the parents "
            "give it 2"},
        BadTranscriptCase{
            "PairFirstEqualToN",
            threeNodes(freshListings(3) + "Unifying 3 with 0...\n"),
            "line 5: the pair 3 with 0 names a node outside 0 to 2"},
        BadTranscriptCase{
            "NegativeGroupId",
            threeNodes("printGroups(id:size): -1:1, 0:1, 1:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"),
            "line 4: group id -1 is not a node"},
        BadTranscriptCase{
            "ParentBeyond64Bits",
            threeNodes("printParents(node#:parent#): 0:0, 1:1, "
                       "2:123456789012345678901234567890, \n"),
            "line 3: node 2 has parent 12345678901234567890..., outside 0 to "
            "2"},
        BadTranscriptCase{
            "PairBeyond64Bits",
            threeNodes(freshListings(3) +
                       "Unifying 99999999999999999999 with 0...\n"),
            "line 5: the pair 99999999999999999999 with 0 names a node "
            "outside 0 to 2"},
        BadTranscriptCase{
            "ListingContradictsItsTurn",
            // 0 and 1 are already one group, yet 0 moves under 2.
            threeNodes("printGroups(id:size): 0:2, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
                       "Unifying 0 with 1...\n"
                       "printGroups(id:size): 2:3, \n"
                       "printParents(node#:parent#): 0:2, 1:0, 2:2, \n"),
            "line 7: node 0 has parent 2, but the turn left it at 0"},
        BadTranscriptCase{
            "CountOfTwentyDigits",
            kOpening +
                "UnionFind constructor: Creating 99999999999999999999 nodes "
                "\n" +
                freshListings(3),
            "line 2: the construction line creates 99999999999999999999 "
            "nodes, not a count from 0 to 2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawErrorTest, PageWithoutAListingIsRefused) {
  ChildOptions options;
  options.arguments = {"--html"};
  const ChildResult result = runProgram(kDraw, "Union Find\nhello\n", options);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "unionfind-draw: standard input: no listing to draw; is it a "
            "unionfind session?\n");
  EXPECT_EQ(result.exitCode, 1);
}

struct FileErrorCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;
};

void PrintTo(const FileErrorCase& c, std::ostream* os) { *os << c.name; }

class FileErrorTest : public ::testing::TestWithParam<FileErrorCase> {};

TEST_P(FileErrorTest, IsReportedWithStatusOne) {
  const FileErrorCase& c = GetParam();
  ChildOptions options;
  options.arguments = c.arguments;
  const ChildResult result = runProgram(kDraw, kExampleOutput, options);
  EXPECT_EQ(result.err, "unionfind-draw: " + c.message + "\n");
  EXPECT_EQ(result.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileErrorTest,
    ::testing::Values(
        FileErrorCase{"Missing",
                      {"/nonexistent/saved.txt"},
                      "cannot open /nonexistent/saved.txt: No such file or "
                      "directory"},
        FileErrorCase{"Directory", {"/"}, "cannot read /: Is a directory"},
        FileErrorCase{"FullOutput",
                      {"-o", "/dev/full"},
                      "cannot write to /dev/full: No space left on device"},
        FileErrorCase{"FullPage",
                      {"--html", "-o", "/dev/full"},
                      "cannot write to /dev/full: No space left on device"},
        FileErrorCase{"UnwritableOutput",
                      {"--html", "-o", "/nonexistent/page.html"},
                      "cannot write in /nonexistent: No such file or "
                      "directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawOptionsTest, HelpVersionAndWrongOptions) {
  ChildOptions help;
  help.arguments = {"--help"};
  const ChildResult helped = runProgram(kDraw, "", help);
  EXPECT_TRUE(
      helped.out.starts_with("Usage: unionfind-draw [OPTION]... [FILE]"));
  EXPECT_EQ(helped.exitCode, 0);

  ChildOptions version;
  version.arguments = {"--version"};
  EXPECT_EQ(runProgram(kDraw, "", version).out, "unionfind-draw 1.0.0\n");

  struct Wrong {
    std::vector<std::string> arguments;
    std::string message;
  };
  for (const Wrong& wrong : {
           Wrong{{"--bogus"}, "unknown option '--bogus'"},
           Wrong{{"-ab"}, "unknown option '-a'"},
           Wrong{{"--max-nodes", "0"},
                 "--max-nodes wants a number from 1 to 1000000, not '0'"},
           Wrong{{"--max-page-size=0"},
                 "--max-page-size wants a number of MiB from 1 to 1048576, "
                 "not '0'"},
           Wrong{{"-o"}, "option '-o' needs a value"},
           Wrong{{"--output"}, "option '--output' needs a value"},
           Wrong{{"--max-nodes"}, "option '--max-nodes' needs a value"},
           Wrong{{"--html=yes"}, "option '--html' doesn't allow an argument"},
           Wrong{{"--help=x"}, "option '--help' doesn't allow an argument"},
           Wrong{{"--bogus=1"}, "unknown option '--bogus'"},
           Wrong{{"-o", ""}, "the output FILE is empty"},
           Wrong{{"--output="}, "the output FILE is empty"},
           Wrong{{"a", "b"}, "only one FILE may be given"},
       }) {
    ChildOptions options;
    options.arguments = wrong.arguments;
    const ChildResult result = runProgram(kDraw, "", options);
    EXPECT_EQ(result.exitCode, 2) << wrong.arguments[0];
    EXPECT_EQ(result.err, "unionfind-draw: " + wrong.message +
                              "\nTry 'unionfind-draw --help' for more "
                              "information.\n");
    EXPECT_EQ(result.out, "");
  }
}

// A session of random turns, and what the model predicts of it.
struct Session {
  int nodes;
  std::string input;
  std::vector<std::vector<int>> parents;   // before each turn, then the last
  std::vector<std::pair<int, int>> pairs;  // each turn's
};

Session randomSession(int nodes, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> node(0, nodes - 1);
  Session session{nodes, std::to_string(nodes) + "\n", {}, {}};
  ReferenceForest model(nodes);
  while (model.groups > 1) {
    session.parents.push_back(model.parents);
    const int a = node(random), b = node(random);
    session.input += std::to_string(a) + " " + std::to_string(b) + "\n";
    session.pairs.emplace_back(a, b);
    model.unify(a, b);
    model.isConnected(a, b);
  }
  session.parents.push_back(model.parents);
  return session;
}

// One forest of a page as its markup shows it.
struct DrawnForest {
  long turn = 0;
  std::vector<int> parents;
  std::vector<int> highlighted;             // nodes drawn as the pair
  std::map<int, std::string> changedLinks;  // node: the class of its link
  std::string tag;                          // the svg's opening tag
};

// Reads every forest as listed (<svg data-turn> without data-step) of a
// page, or of a DOM a browser dumped.
std::vector<DrawnForest> readForests(const std::string& html, int nodes,
                                     bool steps = false);

// The nodes of the svg at body: their parents (-1 where not drawn) and the
// ones drawn as the pair.
void readNodes(const std::string& body, DrawnForest& forest) {
  const std::string nodeStart = "<g class=\"node\" data-node=\"";
  for (std::size_t g = body.find(nodeStart); g != std::string::npos;
       g = body.find(nodeStart, g + 1)) {
    const int node = std::stoi(body.substr(g + nodeStart.size()));
    const std::size_t parent = body.find("data-parent=\"", g);
    forest.parents.at(static_cast<std::size_t>(node)) =
        std::stoi(body.substr(parent + 13));
    const std::string group = body.substr(g, body.find("</g>", g) - g);
    if (group.find("pair\"") != std::string::npos)
      forest.highlighted.push_back(node);
  }
  for (std::size_t l = body.find("<line"); l != std::string::npos;
       l = body.find("<line", l + 1)) {
    const std::string tag = body.substr(l, body.find('>', l) - l);
    const std::size_t from = tag.find("data-from=\"");
    const std::size_t kind = tag.find("class=\"");
    if (kind != std::string::npos)
      forest.changedLinks[std::stoi(tag.substr(from + 11))] =
          tag.substr(kind + 7, tag.find('"', kind + 7) - kind - 7);
  }
}

std::vector<DrawnForest> readForests(const std::string& html, int nodes,
                                     bool steps) {
  std::vector<DrawnForest> forests;
  const std::string svgStart = "<svg data-turn=\"";
  for (std::size_t at = html.find(svgStart); at != std::string::npos;
       at = html.find(svgStart, at + 1)) {
    const std::string tag = html.substr(at, html.find('>', at) - at);
    if ((tag.find("data-step=") != std::string::npos) != steps) continue;
    DrawnForest forest;
    forest.turn = std::stol(html.substr(at + svgStart.size()));
    forest.parents.assign(static_cast<std::size_t>(nodes), -1);
    forest.tag = tag;
    readNodes(html.substr(at, html.find("</svg>", at) - at), forest);
    forests.push_back(forest);
  }
  return forests;
}

// The links the model says each turn changed, with the page's classes.
std::map<int, std::string> expectedChanges(const std::vector<int>& before,
                                           const std::vector<int>& after) {
  std::map<int, std::string> changes;
  for (std::size_t node = 0; node < after.size(); ++node) {
    if (before[node] == after[node]) continue;
    changes[static_cast<int>(node)] =
        before[node] == static_cast<int>(node) ? "merged" : "compressed";
  }
  return changes;
}

std::string pageOf(const std::string& transcript,
                   std::vector<std::string> arguments = {}) {
  ChildOptions html;
  html.arguments = {"--html"};
  html.arguments.insert(html.arguments.end(), arguments.begin(),
                        arguments.end());
  const ChildResult page = runProgram(kDraw, transcript, html);
  EXPECT_EQ(page.exitCode, 0) << page.err;
  return page.out;
}

// Every turn's parents, its pair and the links it changed, against the
// model, read from the page's own text.
TEST(DrawPageTest, ShowsEveryTurnsParentsPairAndChanges) {
  const Session session = randomSession(12, 7);
  const ChildResult transcript = runProgram(kProgram, session.input);
  ASSERT_EQ(transcript.exitCode, 0);
  const std::string page = pageOf(transcript.out);
  const std::vector<DrawnForest> forests = readForests(page, session.nodes);
  ASSERT_EQ(forests.size(), session.parents.size());
  for (std::size_t turn = 0; turn < forests.size(); ++turn) {
    const DrawnForest& drawn = forests[turn];
    EXPECT_EQ(drawn.turn, static_cast<long>(turn) + 1);
    EXPECT_EQ(drawn.parents, session.parents[turn]) << "turn " << turn + 1;
    if (turn < session.pairs.size()) {
      auto [a, b] = session.pairs[turn];
      std::vector<int> pair{std::min(a, b), std::max(a, b)};
      pair.erase(std::unique(pair.begin(), pair.end()), pair.end());
      EXPECT_EQ(drawn.highlighted, pair) << "turn " << turn + 1;
    } else {
      EXPECT_EQ(drawn.highlighted, std::vector<int>{}) << "the final forest";
    }
    const std::map<int, std::string> changes =
        turn == 0
            ? std::map<int, std::string>()
            : expectedChanges(session.parents[turn - 1], session.parents[turn]);
    EXPECT_EQ(drawn.changedLinks, changes) << "turn " << turn + 1;
  }
  EXPECT_NE(page.find("<h2>Turn 1: unify "), std::string::npos);
  EXPECT_NE(page.find("<h2>Final forest</h2>"), std::string::npos);
  EXPECT_NE(page.find("<title>Union-find session: 12 nodes</title>"),
            std::string::npos);
  // It opens offline: nothing in it is fetched from anywhere, and its links
  // go to its own sections.
  for (const char* fetch : {"<script src", "src=", "@import", "<link"})
    EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
  for (std::size_t href = page.find("href=\""); href != std::string::npos;
       href = page.find("href=\"", href + 1))
    EXPECT_EQ(page[href + 6], '#') << page.substr(href, 40);
  for (std::size_t url = page.find("url("); url != std::string::npos;
       url = page.find("url(", url + 1))
    EXPECT_EQ(page[url + 4], '#') << page.substr(url, 40);
}

// Two sessions on one page: each numbers its turns from 1, the title names
// both, and no id is used twice.
TEST(DrawPageTest, KeepsTwoSessionsApart) {
  const std::string second = runProgram(kProgram, "4\n0 1\n2 3\n1 3\n").out;
  const std::string page = pageOf(kExampleOutput + second);
  std::vector<long> turns;
  for (const DrawnForest& forest : readForests(page, 4))
    turns.push_back(forest.turn);
  EXPECT_EQ(turns, (std::vector<long>{1, 2, 3, 1, 2, 3, 4}));
  EXPECT_NE(
      page.find(
          "<title>Union-find sessions: 3 nodes and 1 more session</title>"),
      std::string::npos);
  EXPECT_NE(page.find("<h1 id=\"session-2\">Session 2: 4 nodes</h1>"),
            std::string::npos);
  std::set<std::string> ids;
  for (std::size_t at = page.find(" id=\""); at != std::string::npos;
       at = page.find(" id=\"", at + 1)) {
    const std::string id = page.substr(at + 5, page.find('"', at + 5) - at - 5);
    EXPECT_TRUE(ids.insert(id).second) << id << " is used twice";
  }
  EXPECT_TRUE(ids.count("final") && ids.count("session-2-final"));
}

// The value of attribute in an svg's opening tag.
std::string attribute(const std::string& tag, const std::string& name) {
  const std::size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const std::size_t start = at + name.size() + 3;
  return tag.substr(start, tag.find('"', start) - start);
}

// Every step of every turn, against the model: its kind, the path a find
// walked, and the parents of the tree it draws, after the step (only of
// the nodes it walks, for a step that changes no link). The model's finds
// and unify, made one by one, are the steps.
TEST(DrawPageTest, ShowsEveryStepOfEveryTurn) {
  const Session session = randomSession(16, 11);
  const ChildResult transcript = runProgram(kProgram, session.input);
  const std::string page = pageOf(transcript.out);
  const std::vector<DrawnForest> steps = readForests(page, session.nodes, true);
  ASSERT_EQ(steps.size(), 5 * session.pairs.size());
  ReferenceForest model(session.nodes);
  for (std::size_t turn = 0; turn < session.pairs.size(); ++turn) {
    const auto [a, b] = session.pairs[turn];
    for (int s = 1; s <= 5; ++s) {
      const DrawnForest& drawn = steps[turn * 5 + s - 1];
      const std::string where =
          "turn " + std::to_string(turn + 1) + " step " + std::to_string(s);
      EXPECT_EQ(drawn.turn, static_cast<long>(turn) + 1) << where;
      EXPECT_EQ(attribute(drawn.tag, "data-step"), std::to_string(s)) << where;
      int root;
      const std::vector<int> before = model.parents;
      std::vector<int> small;  // what a step that changes no link draws
      if (s == 3) {
        const bool same = model.find(a) == model.find(b);
        root = model.unify(a, b);
        EXPECT_EQ(attribute(drawn.tag, "data-kind"), same ? "same" : "union")
            << where;
        if (same) small = {a, b, root};
      } else {
        root = model.find(s == 1 || s == 4 ? a : b);
        std::string path;
        for (int node : model.lastPath)
          path += (path.empty() ? "" : " ") + std::to_string(node);
        EXPECT_EQ(attribute(drawn.tag, "data-kind"), "find") << where;
        EXPECT_EQ(attribute(drawn.tag, "data-path"), path) << where;
        if (model.parents == before) small = model.lastPath;
      }
      // The step draws the whole tree it works on, as it is after the step,
      // or, when it changes no link, only the nodes it walks.
      for (int node = 0; node < session.nodes; ++node) {
        ReferenceForest lookup = model;
        const bool drawnNode =
            small.empty()
                ? lookup.find(node) == root
                : std::find(small.begin(), small.end(), node) != small.end();
        EXPECT_EQ(drawn.parents[node], drawnNode ? model.parents[node] : -1)
            << where << ", node " << node;
      }
      EXPECT_NE(page.find("id=\"turn-" + std::to_string(turn + 1) + "-step-" +
                          std::to_string(s) + "\""),
                std::string::npos)
          << where;
    }
  }
  EXPECT_EQ(model.parents, session.parents.back());
}

// The page of a class-sized session, 64 nodes and 63 turns that each merge
// two groups, stays small.
TEST(DrawPageTest, ASixtyFourNodeLessonStaysUnderThreeMegabytes) {
  std::mt19937 random(5);
  std::vector<int> order(64);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), random);
  std::string input = "64\n";
  for (int i = 1; i < 64; ++i)
    input += std::to_string(order[i]) + " " +
             std::to_string(order[random() % static_cast<unsigned>(i)]) + "\n";
  const std::string page = pageOf(runProgram(kProgram, input).out);
  EXPECT_LT(page.size(), std::size_t{3} << 20);
  EXPECT_TRUE(page.ends_with("</html>\n"));
}

// A page past its size limit is refused, naming the option that raises it.
TEST(DrawPageTest, StopsAtItsSizeLimit) {
  const Session session = randomSession(64, 3);
  const std::string transcript = runProgram(kProgram, session.input).out;
  ChildOptions html;
  html.arguments = {"--html", "--max-page-size=1"};
  const ChildResult result = runProgram(kDraw, transcript, html);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "unionfind-draw: standard input: the page would pass 1 MiB; "
            "--max-page-size raises the limit\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(
      pageOf(transcript, {"--max-page-size=64"}).ends_with("</html>\n"));
}

// The limit is on the whole page, head and foot included: a page of
// exactly the limit is written, one byte less is refused.
TEST(DrawPageTest, ItsLimitCountsTheWholePage) {
  const std::string transcript =
      runProgram(kProgram, randomSession(8, 2).input).out;
  auto draw = [&](std::size_t limit, std::string& page) {
    DrawOptions options;
    options.text = false;
    options.page = true;
    options.maxPageBytes = limit;
    const int input = memoryFile(transcript), output = memoryFile();
    int status;
    {
      std::ostringstream quiet;
      StreamRedirect toErr(std::cerr, quiet.rdbuf());
      Output out(output);
      status = runDraw(options, input, "input", nullptr, &out);
    }
    page = contentsOf(output);
    close(input);
    close(output);
    return status;
  };
  std::string page, exact, over;
  ASSERT_EQ(draw(std::size_t{1} << 30, page), 0);
  EXPECT_EQ(draw(page.size(), exact), 0);
  EXPECT_EQ(exact, page);
  EXPECT_EQ(draw(page.size() - 1, over), 1);
  EXPECT_EQ(over, "");
}

// The limit bounds memory too: a session too large for it is refused
// before its listings are drawn, well within an address space that its
// drawing would need many times over.
TEST(DrawPageTest, ItsLimitBoundsMemory) {
  const std::string release = UNIONFIND_RELEASE_DIR;
  const std::string transcript =
      runProgram(release + "/unionfind", "1000000\n0 1\n").out;
  ChildOptions options;
  options.arguments = {"--html", "--max-nodes=1000000", "--max-page-size=1"};
  options.addressSpaceLimit = std::size_t{256} << 20;
  const ChildResult result =
      runProgram(release + "/unionfind-draw", transcript, options);
  EXPECT_EQ(result.err,
            "unionfind-draw: standard input: the page would pass 1 MiB; "
            "--max-page-size raises the limit\n");
  EXPECT_EQ(result.exitCode, 1);
}

// The page keeps no more in memory for a session of many turns than for
// one of a few: its contents list is spooled like its sections. The peak is
// read once the whole transcript is drawn: when the page starts to come out.
TEST(DrawPageTest, ItsMemoryDoesNotGrowWithTheTurns) {
  const std::string release = UNIONFIND_RELEASE_DIR;
  const ScratchFolder scratch;
  auto peakKiB = [&](int turns) {
    std::string input = "2\n";
    for (int i = 0; i < turns; ++i) input += "0 0\n";
    input += "0 1\n";
    ChildOptions options;
    options.stdinPath = scratch.write(
        "session.txt", runProgram(release + "/unionfind", input).out);
    options.arguments = {"--html"};
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    options.stdoutFd = ends[1];
    ChildProcess child(release + "/unionfind-draw", options);
    close(ends[1]);
    pollfd ready{.fd = ends[0], .events = POLLIN, .revents = 0};
    EXPECT_EQ(poll(&ready, 1, 60'000), 1);
    std::ifstream status("/proc/" + std::to_string(child.pid()) + "/status");
    long peak = -1;
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("VmHWM:")) peak = std::stol(line.substr(6));
    }
    char buffer[1 << 16];
    while (read(ends[0], buffer, sizeof buffer) > 0) {
    }
    close(ends[0]);
    EXPECT_EQ(child.wait().exitCode, 0);
    return peak;
  };
  const long few = peakKiB(1000), many = peakKiB(40000);
  ASSERT_GT(few, 0);
  EXPECT_LT(many - few, 2048)
      << few << " KiB for 1000 turns, " << many << " KiB for 40000";
}

// Read without its script, the page names the links that step through it,
// and not the keys, which only the script makes work.
TEST(DrawPageTest, WithoutItsScriptItOffersOnlyTheLinks) {
  const std::string page = pageOf(kExampleOutput);
  EXPECT_NE(page.find("<p class=\"keys\" hidden>"), std::string::npos);
  EXPECT_NE(page.find("previous and next \u2192 under each step"),
            std::string::npos);
}

// A session of no nodes is a session: its page says so.
TEST(DrawPageTest, ASessionOfNoNodesHasAPage) {
  const std::string transcript = kOpening + created(0) + kClosing;
  EXPECT_NE(pageOf(transcript).find("<p>The session had no nodes.</p>"),
            std::string::npos);
  EXPECT_EQ(runProgram(kDraw, transcript).out,
            transcript + "  final forest: no nodes\n");
}

std::string findChromium() {
  if (const char* path = std::getenv("CHROMIUM")) return path;
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return "";
}

// The page as a browser builds it: every forest and its nodes' parents,
// read from the DOM that headless Chromium dumps.
TEST(DrawPageTest, ABrowserShowsEveryTurnsParents) {
  const std::string chromium = findChromium();
  if (chromium.empty()) GTEST_SKIP() << "Chromium is not installed";
  const Session session = randomSession(12, 7);
  const ChildResult transcript = runProgram(kProgram, session.input);
  ASSERT_EQ(transcript.exitCode, 0);
  const ScratchFolder scratch;
  const std::string page =
      scratch.write("session.html", pageOf(transcript.out));

  ChildOptions browser;
  browser.arguments = {"--headless",
                       "--disable-gpu",
                       "--disable-quic",
                       "--no-first-run",
                       "--disable-background-networking",
                       "--disable-component-update",
                       "--disable-sync",
                       "--user-data-dir=" + scratch.file("profile"),
                       "--dump-dom",
                       "file://" + page};
  if (geteuid() == 0)
    browser.arguments.insert(browser.arguments.begin(), "--no-sandbox");
  const ChildResult dom = runProgram(chromium, "", browser);
  ASSERT_EQ(dom.exitCode, 0) << dom.err;
  std::vector<std::vector<int>> drawn;
  for (const DrawnForest& forest : readForests(dom.out, session.nodes))
    drawn.push_back(forest.parents);
  EXPECT_EQ(drawn, session.parents);
  EXPECT_NE(dom.out.find("<h2>Final forest</h2>"), std::string::npos);
}

}  // namespace
