// SPDX-License-Identifier: MIT
// unionfind-draw's text drawing: the filter beside the dialogue, its
// drawings and accounts, exactly.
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
#include "DrawSupport.h"
#include "MemoryFile.h"
#include "Output.h"
#include "ReferenceForest.h"
#include "ScratchFolder.h"
#include "StreamRedirect.h"

namespace {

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
  EXPECT_EQ(full.err,
            note +
                "unionfind-draw: cannot write to '/dev/full': No space "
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
      "printGroups(id:size): 0:2, 2:2, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:2, 3:2, \n"
      "Unifying 0 with 3...\n" +
      kClosing;
  const ChildResult result = runProgram(kDraw, transcript);
  EXPECT_EQ(result.out,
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
      "printGroups(id:size): 0:2, 2:1, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
      "Unifying 1 with 0...\n"
      "printGroups(id:size): 0:2, 2:1, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:2, \n";
  EXPECT_EQ(runProgram(kDraw, transcript).out,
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
  std::string transcript = "printGroups(id:size): 0:" + std::to_string(n) +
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

// The lines and arrows are UTF-8's only where the locale's character set is
// UTF-8; elsewhere, as where neither LANG nor LC_ALL is set, they are ASCII,
// as tree(1) draws them. The last turn of an eight-node session, and a chain
// deeper than the indent limit.
TEST(DrawTextTest, DrawsInTheLocalesCharacterSet) {
  const std::string session =
      runProgram(kProgram, "8\n0 1\n2 3\n0 2\n4 5\n6 7\n4 6\n3 7\n").out;
  std::string chain =
      "printGroups(id:size): 0:20, \n"
      "printParents(node#:parent#): ";
  for (int i = 0; i < 20; ++i)
    chain +=
        std::to_string(i) + ":" + std::to_string(std::max(0, i - 1)) + ", ";
  chain += "\n";
  const std::string utf8 =
      "  find 3: 3 \u2192 2 \u2192 0 (2 links); compression re-points 3 at 0; "
      "find 7: 7 \u2192 6 \u2192 4 (2 links); compression re-points 7 at 4\n"
      "  union: root 4 (size 4) goes under root 0 (size 4), a tie, won by the "
      "first node's root; the group has 8 nodes\n"
      "  check: find 3: 3 \u2192 0 (1 link); find 7: 7 \u2192 4 \u2192 0 (2 "
      "links); compression re-points 7 at 0\n"
      "Done - all groups have nodes are part of the same group\n"
      "  final forest: 1 group (* marks 3 and 7, just unified)\n"
      "  0 (size 8)\n"
      "  \u251c\u2500\u2500 1\n"
      "  \u251c\u2500\u2500 2\n"
      "  \u251c\u2500\u2500 3*  \u2190 compressed\n"
      "  \u251c\u2500\u2500 4  \u2190 merged\n"
      "  \u2502   \u251c\u2500\u2500 5\n"
      "  \u2502   \u2514\u2500\u2500 6\n"
      "  \u2514\u2500\u2500 7*  \u2190 compressed\n";
  const std::string ascii =
      "  find 3: 3 -> 2 -> 0 (2 links); compression re-points 3 at 0; "
      "find 7: 7 -> 6 -> 4 (2 links); compression re-points 7 at 4\n"
      "  union: root 4 (size 4) goes under root 0 (size 4), a tie, won by the "
      "first node's root; the group has 8 nodes\n"
      "  check: find 3: 3 -> 0 (1 link); find 7: 7 -> 4 -> 0 (2 "
      "links); compression re-points 7 at 0\n"
      "Done - all groups have nodes are part of the same group\n"
      "  final forest: 1 group (* marks 3 and 7, just unified)\n"
      "  0 (size 8)\n"
      "  |-- 1\n"
      "  |-- 2\n"
      "  |-- 3*  <- compressed\n"
      "  |-- 4  <- merged\n"
      "  |   |-- 5\n"
      "  |   `-- 6\n"
      "  `-- 7*  <- compressed\n";
  const std::string deepUtf8 =
      "\n  \u2026 " + repeat("    ", 16) + "\u2514\u2500\u2500 19 (depth 19)\n";
  const std::string deepAscii =
      "\n  ... " + repeat("    ", 16) + "`-- 19 (depth 19)\n";
  struct Case {
    std::vector<std::string> environment;  // as env(1) takes it
    bool utf8;
  };
  for (const Case& c : {
           Case{{"-u", "LANG", "-u", "LC_ALL", "-u", "LC_CTYPE"}, false},
           Case{{"-u", "LANG", "-u", "LC_CTYPE", "LC_ALL=C.UTF-8"}, true},
           Case{{"-u", "LC_ALL", "-u", "LC_CTYPE", "LANG=C.UTF-8"}, true},
           Case{{"-u", "LC_ALL", "LANG=C.UTF-8", "LC_CTYPE=C"}, false},
           Case{{"LANG=C.UTF-8", "LC_ALL=POSIX"}, false},
       }) {
    ChildOptions options;
    options.arguments = c.environment;
    options.arguments.push_back(kDraw);
    const std::string where = c.environment.back();
    std::string drawn;
    for (const std::string& transcript : {session, chain}) {
      const ChildResult result =
          runProgram("/usr/bin/env", transcript, options);
      ASSERT_EQ(result.exitCode, 0) << where << result.err;
      drawn += result.out;
    }
    EXPECT_NE(drawn.find(c.utf8 ? utf8 : ascii), std::string::npos)
        << where << drawn;
    EXPECT_NE(drawn.find(c.utf8 ? deepUtf8 : deepAscii), std::string::npos)
        << where;
    const bool allAscii = std::all_of(
        drawn.begin(), drawn.end(),
        [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    EXPECT_EQ(allAscii, !c.utf8) << where;
  }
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

  // After the closing line, a listing or a pair of no new session is a
  // contradiction, and passes through undrawn.
  for (const auto& [more, what] :
       {std::pair{freshListings(3), "a listing"},
        std::pair{std::string("Unifying 0 with 1...\n"), "a pair"}}) {
    const ChildResult afterResult = runProgram(kDraw, kExampleOutput + more);
    EXPECT_EQ(afterResult.out, kExampleDrawn + more);
    EXPECT_EQ(afterResult.err,
              "unionfind-draw: standard input: line 10: " + std::string(what) +
                  " after the closing line\n");
    EXPECT_EQ(afterResult.exitCode, 1);
  }
}

// Two sessions in one transcript: each numbers its turns from 1.
TEST(DrawTextTest, NumbersTheTurnsOfEachSession) {
  const ChildResult result = runProgram(kDraw, kExampleOutput + kExampleOutput);
  EXPECT_EQ(result.out, kExampleDrawn + kExampleDrawn);
}

}  // namespace
