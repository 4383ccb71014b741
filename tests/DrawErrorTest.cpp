// SPDX-License-Identifier: MIT
// unionfind-draw on bad input and bad command lines: every transcript
// that contradicts itself, every file it cannot read or write, every wrong
// option.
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

// Runs unionfind-draw as a child process on transcripts that contradict themselves, on files it
// cannot read or write and on wrong command lines, and compares its exit status and error text
// exactly. Hand-written transcripts from threeNodes and midSession, and real ones that
// realTranscript gets from the dialogue and a Mutation changes, all go through expectRefused,
// which checks the plain drawing and the page alike. Two tests hold the other side, that real or
// terminal-copied sessions are still drawn, so a stricter check cannot pass unnoticed. A bad
// transcript or file gives status 1 and a wrong command line status 2. The transcripts cached by
// realTranscript are shared between tests, so a test copies them before changing them.
struct BadTranscriptCase {
  const char* name;
  // Must end in a newline and hold no line that starts with two spaces: expectRefused rebuilds the
  // input from the output under both assumptions, and its comparison would fail otherwise.
  std::string transcript;
  // Has to begin with "line N", because expectRefused reads N out of this text to know where
  // drawing must stop.
  std::string message;  // after "standard input: "
};

// GoogleTest finds this overload through the argument's namespace, so a failing case is shown by
// its name and not as a dump of the struct's bytes. It must stay in the same namespace as the
// type.
void PrintTo(const BadTranscriptCase& c, std::ostream* os) { *os << c.name; }

// Adds nothing to its base; it only ties the parameter type to the tests, so that the table below
// feeds this suite and no other.
class BadTranscriptTest : public ::testing::TestWithParam<BadTranscriptCase> {};

// Every byte still goes through the filter; the drawing stops at the line
// that message, "line N: ...", names, and the status is 1. A page is not
// written.
void expectRefused(const std::string& transcript, const std::string& message) {
  const ChildResult filter = runProgram(kDraw, transcript);
  const int refused = std::stoi(message.substr(std::string("line ").size()));
  std::string undrawn;  // the output without its drawings
  // Counts only lines passed through from the transcript, so at any moment it is the number of the
  // last transcript line seen in the output.
  int read = 0;         // the transcript's lines so far
  std::istringstream lines(filter.out);
  for (std::string line; std::getline(lines, line);) {
    // Drawings are told from the transcript by their indent of two spaces alone. A blank line of
    // one space and a tab, as one mutation has, still counts as transcript.
    if (!line.starts_with("  ")) {
      // std::getline drops the newline, so it is put back. A transcript without a final newline
      // would gain one here and no longer match.
      undrawn += line + "\n";
      ++read;
    } else {
      EXPECT_LT(read, refused) << "drawn after the refused line: " << line;
    }
  }
  // Holds the filter to copying the whole input, including the lines after the refused one, where
  // drawing has already stopped.
  EXPECT_EQ(undrawn, transcript);
  EXPECT_EQ(filter.err, "unionfind-draw: standard input: " + message + "\n");
  EXPECT_EQ(filter.exitCode, 1);

  // The same transcript again as a page. A page is all or nothing: standard output must stay
  // empty, where the plain run still copies its input, while the error text and status must be the
  // same as before.
  ChildOptions html;
  html.arguments = {"--html"};
  const ChildResult page = runProgram(kDraw, transcript, html);
  EXPECT_EQ(page.out, "");
  EXPECT_EQ(page.err, filter.err);
  EXPECT_EQ(page.exitCode, 1);
}

// The table carries all that varies, so a new contradiction needs only a new case there.
TEST_P(BadTranscriptTest, IsReportedWithItsLineNumber) {
  expectRefused(GetParam().transcript, GetParam().message);
}

// A three-node session whose first listings are these.
std::string threeNodes(const std::string& listings) {
  return kOpening + created(3) + listings + kClosing;
}

// A transcript cut from the middle of a session, which starts at a turn.
std::string midSession(const std::string& listings) {
  return listings + kClosing;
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
            threeNodes("printGroups(id:size): 0:1, 1:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:1, 2:3, \n"),
            "line 4: node 2 has parent 3, outside 0 to 2"},
        BadTranscriptCase{
            "NegativeParent",
            threeNodes("printGroups(id:size): 0:1, 1:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:-1, 2:2, \n"),
            "line 4: node 1 has parent -1, outside 0 to 2"},
        BadTranscriptCase{
            "MisnumberedEntries",
            threeNodes("printGroups(id:size): 0:1, 1:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 2:2, 1:1, \n"),
            "line 4: the parent listing has node 2 where node 1 belongs"},
        BadTranscriptCase{
            "RepeatedEntry",
            threeNodes("printGroups(id:size): 0:1, 1:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 0:0, 2:2, \n"),
            "line 4: the parent listing has node 0 where node 1 belongs"},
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
        BadTranscriptCase{
            "GroupListingOutOfOrderByOne",
            threeNodes("printGroups(id:size): 0:1, 2:1, 1:1, \n"
                       "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"),
            "line 4: the group listing names 1 after 2, out of order"},
        BadTranscriptCase{
            "HugeCountShortened",
            kOpening + "UnionFind constructor: Creating "
                       "1234567890123456789012345678901234567890 nodes \n",
            "line 2: the construction line creates 12345678901234567890... "
            "nodes, not a count from 0 to 2147483647"},
        BadTranscriptCase{
            "EntriesForNoNodes",
            kOpening + created(0) + "printGroups(id:size): 0:1, \n" +
                "printParents(node#:parent#): 0:0, \n",
            "line 4: the parent listing has 1 entries for 0 nodes"},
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
            "TwoEchoesInOneTurn",
            threeNodes(freshListings(3) +
                       "Unifying 0 with 1...\nUnifying 1 with 2...\n"),
            "line 6: a second pair in one turn, with no listing between"},
        BadTranscriptCase{
            "OneGroupListedBeforeTheClosingLine",
            midSession("printGroups(id:size): 0:3, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:0, \n"),
            "line 3: the closing line follows a listing of 1 group with no "
            "pair between, which the dialogue lists only while two or more "
            "are left"},
        BadTranscriptCase{
            "OneNodeSessionListed",
            kOpening + created(1) + "printGroups(id:size): 0:1, \n" +
                "printParents(node#:parent#): 0:0, \n" + kClosing,
            "line 5: the closing line follows a listing of 1 group with no "
            "pair between, which the dialogue lists only while two or more "
            "are left"},
        BadTranscriptCase{
            "TraceOfAnotherRoot",
            threeNodes(freshListings(3) + "Unifying 0 with 1...\n" +
                       "Looking for group id (root) of node 0\n"
                       "Looking for group id (root) of node 1\n"
                       "unionUF(0, 1) = 2\n"),
            "line 8: the trace says 0 with 1 give root 2, but the union "
            "leaves root 0"},
        BadTranscriptCase{
            "TraceOfAFalseAbort",
            threeNodes(freshListings(3) + "Unifying 0 with 1...\n" +
                       "Abort: 0 and 1 already have the same parent which "
                       "is 0\n"
                       "unify(0, 1) = 0\n"),
            "line 6: the trace says 0 and 1 were already in one group, but "
            "the union merged them"},
        BadTranscriptCase{
            "TraceOfAnotherPair",
            threeNodes(freshListings(3) + "Unifying 0 with 1...\n" +
                       "unionUF(1, 2) = 1\n"),
            "line 6: the trace says 1 with 2, but the turn's pair is 0 with 1"},
        BadTranscriptCase{
            "PromptOfAnotherRange",
            threeNodes(freshListings(3) +
                       "What nodes two would you like to unify (between 0 & "
                       "9) ? Unifying 0 with 1...\n"),
            "line 5: the prompt asks for nodes from 0 to 9, but the session "
            "has 3 nodes"},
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
            "CountOfMinusOne", kOpening + created(-1) + kClosing,
            "line 2: the construction line creates -1 nodes, not a "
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
            midSession("printGroups(id:size): 0:2, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
                       "Unifying 2 with 0...\n"
                       "printGroups(id:size): 0:3, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"),
            "line 5: the group listing gives root 0 size 3, but the parents "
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
            threeNodes("printGroups(id:size): 0:1, 1:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:1, "
                       "2:123456789012345678901234567890, \n"),
            "line 4: node 2 has parent 12345678901234567890..., outside 0 to "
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
            midSession("printGroups(id:size): 0:2, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
                       "Unifying 0 with 1...\n"
                       "printGroups(id:size): 2:3, \n"
                       "printParents(node#:parent#): 0:2, 1:0, 2:2, \n"),
            "line 5: node 0 has parent 2, but the turn left it at 0"},
        BadTranscriptCase{
            "FirstListingNotTheForestMade",
            threeNodes("printGroups(id:size): 0:2, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"),
            "line 4: node 1 has parent 0, but the construction line made "
            "every node a root"},
        BadTranscriptCase{
            "TwoListingsWithNoPairBetween",
            threeNodes("printGroups(id:size): 0:1, 1:1, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"
                       "printGroups(id:size): 0:2, 2:1, \n"
                       "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"),
            "line 5: the listings follow the turn's listings with no pair "
            "between"},
        BadTranscriptCase{
            "CountOfTwentyDigits",
            kOpening +
                "UnionFind constructor: Creating 99999999999999999999 nodes "
                "\n" +
                freshListings(3),
            "line 2: the construction line creates 99999999999999999999 "
            "nodes, not a count from 0 to 2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });

// Real transcripts, each changed by one line into one the dialogue could
// never print. The session: 4 nodes, then 0 1, 1 0 (already in one group),
// 2 3 and 0 2; untraced its lines are
//    3-4   the first turn's listings       5  its prompt and pair
//    6-7   the second turn's listings      8  its prompt and pair
//   15     the closing line
// and traced, each pair is followed by its trace: for 0 1, lines 6-10
//   Looking for group id (root) of node 0       (and 7: of node 1)
//   unionUF(0, 1) = 0
//   Looking for group id (root) of node 0       (and 10: of node 1)
// and for 1 0, lines 14-19, with "Abort: 1 and 0 already have the same
// parent which is 0" at 16 and "unify(1, 0) = 0" at 17; the last find is
// at 35. Cut short after the pair 0 1, the session ends at line 8 with a
// prompt left unanswered.
const char kSessionInput[] = "4\n0 1\n1 0\n2 3\n0 2\n";
// One union of four nodes leaves three groups, so the dialogue has to ask again and finds its
// input at an end; that makes the unanswered prompt.
const char kShortInput[] = "4\n0 1\n";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Each line keeps its newline, so joining the parts gives the text back, and a part can be
  // dropped or doubled on its own. A last line that had no newline, such as an unanswered prompt,
  // gets one, which expectRefused needs.
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

// The transcripts, made once a run by the dialogue itself.
const std::vector<std::string>& realTranscript(bool traced, bool cutShort) {
  // Lives for the whole test process, with one entry for each pair of flags. A std::map does not
  // move its elements when others are added, so references handed out earlier stay valid.
  static std::map<std::pair<bool, bool>, std::vector<std::string>> made;
  // Indexing creates an empty entry on first use, and being empty is what marks a transcript as
  // not made yet.
  std::vector<std::string>& lines = made[{traced, cutShort}];
  if (lines.empty())
    lines = linesOf(runProgram(traced ? UNIONFIND_TRACE_BIN : kProgram,
                               cutShort ? kShortInput : kSessionInput)
                        .out);
  // This is the cached vector itself, not a copy. It is const, and a test that edits lines must
  // copy them first, or later tests would start from a changed session.
  return lines;
}

struct Mutation {
  const char* name;
  bool traced;
  bool cutShort;
  // Refers to the transcript before the change. The line in the message can differ, as doubling or
  // a longer replacement pushes the fault further down.
  int line;  // from 1
  enum Kind { kDelete, kDouble, kReplace } kind;
  std::string replacement;  // a whole line, for kReplace
  std::string message;      // after "standard input: "
};

void PrintTo(const Mutation& m, std::ostream* os) { *os << m.name; }

// A suite of its own, separate from BadTranscriptTest, because its cases carry an edit to make and
// not a finished transcript.
class MutatedTranscriptTest : public ::testing::TestWithParam<Mutation> {};

TEST_P(MutatedTranscriptTest, IsReportedWithItsLineNumber) {
  const Mutation& m = GetParam();
  // Taken by value, so that the edits below leave the cached transcript as it was for the other
  // cases.
  std::vector<std::string> lines = realTranscript(m.traced, m.cutShort);
  // Stops the test before an iterator is formed past the end, in case the dialogue printed less
  // than the table counts on.
  ASSERT_GE(lines.size(), static_cast<std::size_t>(m.line));
  const auto at = lines.begin() + (m.line - 1);
  switch (m.kind) {
    case Mutation::kDelete:
      lines.erase(at);
      break;
    case Mutation::kDouble:
      lines.insert(at, *at);
      break;
    case Mutation::kReplace:
      *at = m.replacement;
      break;
  }
  std::string transcript;
  for (const std::string& line : lines) transcript += line;
  // Same demands as for the hand-written cases, so the changed transcript must also come through
  // the filter byte for byte.
  expectRefused(transcript, m.message);
}

// Four nodes are numbered 0 to 3, hence the range. It ends without a newline, so a replacement
// that stops at the prompt has to add one.
const std::string kPromptOf4 =
    "What nodes two would you like to unify (between 0 & 3) ? ";

INSTANTIATE_TEST_SUITE_P(
    Lines, MutatedTranscriptTest,
    ::testing::Values(
        Mutation{"GroupListingDeleted", false, false, 6, Mutation::kDelete, "",
                 "line 6: a parent listing without its group listing"},
        Mutation{"FirstGroupListingDeleted", false, false, 3, Mutation::kDelete,
                 "", "line 3: a parent listing without its group listing"},
        Mutation{"ParentListingDeleted", false, false, 7, Mutation::kDelete, "",
                 "line 7: a group listing without its parent listing"},
        Mutation{"GroupListingDoubled", false, false, 6, Mutation::kDouble, "",
                 "line 7: a group listing without its parent listing"},
        Mutation{"PromptDoubled", false, false, 5, Mutation::kDouble, "",
                 "line 6: a prompt before the turn's listings"},
        Mutation{"UnansweredPromptDoubled", false, true, 8, Mutation::kDouble,
                 "", "line 9: line 8 ends at a prompt with no pair after it"},
        Mutation{"UnansweredPromptAgainAfterBlankLines", false, true, 8,
                 Mutation::kReplace,
                 kPromptOf4 + "\n\n \t\n" + kPromptOf4 + "\n",
                 "line 11: line 8 ends at a prompt with no pair after it"},
        Mutation{"ListingAfterAnUnansweredPrompt", false, true, 8,
                 Mutation::kReplace,
                 kPromptOf4 + "\nprintGroups(id:size): 0:2, 2:1, 3:1, \n",
                 "line 9: line 8 ends at a prompt with no pair after it"},
        Mutation{"PromptFromOne", false, false, 5, Mutation::kReplace,
                 "What nodes two would you like to unify (between 1 & 3) ? "
                 "Unifying 0 with 1...\n",
                 "line 5: the prompt asks for nodes from 1 to 3, but the "
                 "session has 4 nodes"},
        Mutation{"PromptFromMinusFive", false, false, 8, Mutation::kReplace,
                 "What nodes two would you like to unify (between -5 & 3) ? "
                 "Unifying 1 with 0...\n",
                 "line 8: the prompt asks for nodes from -5 to 3, but the "
                 "session has 4 nodes"},
        Mutation{"ClosingLineDoubled", false, false, 15, Mutation::kDouble, "",
                 "line 16: a second closing line"},
        Mutation{"TraceLineInAnUntracedTurn", false, false, 4,
                 Mutation::kReplace,
                 "printParents(node#:parent#): 0:0, 1:1, 2:2, 3:3, \n"
                 "unionUF(0, 1) = 0\n",
                 "line 5: a trace line before the turn's pair"},
        Mutation{"UnionResultDeleted", true, false, 8, Mutation::kDelete, "",
                 "line 8: the trace looks for node 0 where the turn has the "
                 "union's result"},
        Mutation{"UnionResultDoubled", true, false, 8, Mutation::kDouble, "",
                 "line 9: the trace gives the union's result a second time"},
        Mutation{"AbortDeleted", true, false, 16, Mutation::kDelete, "",
                 "line 16: the trace gives unify's result where the turn has "
                 "the union's result"},
        Mutation{"AbortDoubled", true, false, 16, Mutation::kDouble, "",
                 "line 17: the trace gives the union's result a second time"},
        Mutation{"UnifyAfterTheAbortDeleted", true, false, 17,
                 Mutation::kDelete, "",
                 "line 17: the trace looks for node 1 where the turn has "
                 "unify's result after the abort"},
        Mutation{"UnifyAfterTheAbortDoubled", true, false, 17,
                 Mutation::kDouble, "",
                 "line 18: the trace gives unify's result a second time"},
        Mutation{"LastFindDeleted", true, false, 10, Mutation::kDelete, "",
                 "line 10: the turn's trace ends before the find of node 1"},
        Mutation{"LastFindOfTheSessionDeleted", true, false, 35,
                 Mutation::kDelete, "",
                 "line 35: the turn's trace ends before the find of node 2"},
        Mutation{"LastFindDoubled", true, false, 10, Mutation::kDouble, "",
                 "line 11: the trace looks for node 1 after the turn's last "
                 "find"},
        Mutation{"FindOfAnotherNode", true, false, 6, Mutation::kReplace,
                 "Looking for group id (root) of node 1\n",
                 "line 6: the trace looks for node 1 where the turn has the "
                 "find of node 0"},
        Mutation{"FindOutsideTheSession", true, false, 7, Mutation::kReplace,
                 "Looking for group id (root) of node 99\n",
                 "line 7: the trace looks for node 99, outside 0 to 3"},
        Mutation{"UnionResultOfAnotherRoot", true, false, 25,
                 Mutation::kReplace, "unionUF(2, 3) = 3\n",
                 "line 25: the trace says 2 with 3 give root 3, but the union "
                 "leaves root 2"},
        Mutation{"FirstFindDeleted", true, false, 6, Mutation::kDelete, "",
                 "line 6: the trace looks for node 1 where the turn has the "
                 "find of node 0"},
        Mutation{"TraceLineAfterTheClosingLine", true, false, 36,
                 Mutation::kReplace,
                 "Done - all groups have nodes are part of the same group\n"
                 "Looking for group id (root) of node 0\n",
                 "line 37: a trace line after the closing line"}),
    [](const auto& info) { return std::string(info.param.name); });

// A turn with no trace at all, in a session traced or not by its first.
TEST(DrawErrorTest, EveryTurnOfATracedSessionIsTraced) {
  std::vector<std::string> lines = realTranscript(true, false);
  // Both copies are made before anything is erased, so the second starts from the full transcript
  // too.
  std::vector<std::string> untracedFirst = lines, untracedSecond = lines;
  untracedFirst.erase(untracedFirst.begin() + 5, untracedFirst.begin() + 10);
  untracedSecond.erase(untracedSecond.begin() + 13,
                       untracedSecond.begin() + 19);
  auto joined = [](const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += part;
    return text;
  };
  expectRefused(joined(untracedFirst),
                "line 9: a trace line in a session whose first turn has none");
  expectRefused(joined(untracedSecond),
                "line 14: the turn's trace ends before the find of node 1");
}

// What the dialogue prints is drawn, whole or cut after any line: a
// transcript may stop anywhere.
TEST(DrawErrorTest, RealTranscriptsAreDrawnWholeOrCutAnywhere) {
  // Covers all four cached transcripts, traced or not and whole or cut short, each of them run
  // once for every line it has.
  for (const bool traced : {false, true}) {
    for (const bool cutShort : {false, true}) {
      const std::vector<std::string>& lines = realTranscript(traced, cutShort);
      std::string transcript;
      for (const std::string& line : lines) {
        // The prefix grows by one line per run, so input ends at every possible place, even
        // between a group listing and its parent listing. That half pair is accepted at the end of
        // the input, though it is refused once another line follows it.
        transcript += line;
        const ChildResult drawn = runProgram(kDraw, transcript);
        // On failure the prefix is printed with the error text, which shows after which line the
        // cut was refused.
        EXPECT_EQ(drawn.exitCode, 0) << transcript << drawn.err;
      }
    }
  }
}

// Copied from a terminal, a transcript holds the answers typed after their
// prompts, a rejected one's message, and answers typed on a line of their
// own after Enter: none of them is out of place.
TEST(DrawErrorTest, ATranscriptCopiedFromATerminalIsDrawn) {
  // Typed answers put a newline between a prompt and what the program prints next, so "Unifying"
  // starts a line of its own here. The second prompt follows an answer and its message, which
  // makes it legitimate; a prompt repeated after nothing but blank lines is refused in the
  // mutations above. Nodes 0 and 1 are joined first, then 2 with 1, which leaves the single group
  // that the closing line calls for.
  const std::string transcript =
      "Union Find\n"
      "How many nodes would you like? 3\n" +
      created(3) + freshListings(3) + prompt(3) +
      "7 1\n"
      "unionfind: '7' is out of range; enter two node numbers from 0 to 2\n" +
      prompt(3) + "\n0 1\n" + unifying(0, 1) +
      "printGroups(id:size): 0:2, 2:1, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:2, \n" +
      prompt(3) + "\n9 9\n" +
      "unionfind: '9' is out of range; enter two node numbers from 0 to 2\n" +
      prompt(3) + "2 1\n" + unifying(2, 1) + kClosing;
  const ChildResult drawn = runProgram(kDraw, transcript);
  EXPECT_EQ(drawn.err, "");
  EXPECT_EQ(drawn.exitCode, 0);
  // The status alone would not show that the pairs were understood. One group in the final drawing
  // means that both accepted pairs were applied and the rejected 7 1 and 9 9 were not.
  EXPECT_NE(drawn.out.find("  final forest: 1 group"), std::string::npos);
}

// A page needs at least one listing to show, unlike the plain filter, which accepts a session cut
// off after its first line. The message names no line, as no single line is at fault, so
// expectRefused could not be used for it.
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

// A command line that is well formed but names something that cannot be read or written, so the
// status is 1 and no hint about --help follows the message.
struct FileErrorCase {
  const char* name;
  std::vector<std::string> arguments;
  // The text between the program's name and the final newline. It ends in the system's own wording
  // for the error, so it depends on the platform.
  std::string message;
};

void PrintTo(const FileErrorCase& c, std::ostream* os) { *os << c.name; }

class FileErrorTest : public ::testing::TestWithParam<FileErrorCase> {};

TEST_P(FileErrorTest, IsReportedWithStatusOne) {
  const FileErrorCase& c = GetParam();
  ChildOptions options;
  options.arguments = c.arguments;
  // A valid session is always sent on standard input, so the cases that give only an output have
  // something to draw, and the file error is the only thing that can go wrong.
  const ChildResult result = runProgram(kDraw, kExampleOutput, options);
  EXPECT_EQ(result.err, "unionfind-draw: " + c.message + "\n");
  EXPECT_EQ(result.exitCode, 1);
}

// On Linux a directory can be opened for reading and fails only when read, hence "cannot read" for
// / but "cannot open" for the missing file. /dev/full opens normally and refuses the data written
// to it, so those two cases fail only if the result of writing is checked. For the page in a
// missing folder the message names the folder and not the page.
INSTANTIATE_TEST_SUITE_P(
    Files, FileErrorTest,
    ::testing::Values(
        FileErrorCase{"Missing",
                      {"/nonexistent/saved.txt"},
                      "cannot open '/nonexistent/saved.txt': No such file or "
                      "directory"},
        FileErrorCase{"Directory", {"/"}, "cannot read '/': Is a directory"},
        FileErrorCase{"FullOutput",
                      {"-o", "/dev/full"},
                      "cannot write to '/dev/full': No space left on device"},
        FileErrorCase{"FullPage",
                      {"--html", "-o", "/dev/full"},
                      "cannot write to '/dev/full': No space left on device"},
        FileErrorCase{"UnwritableOutput",
                      {"--html", "-o", "/nonexistent/page.html"},
                      "cannot write in '/nonexistent': No such file or "
                      "directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks that --help succeeds on standard output, and that a wrong command line gives status 2, a
// message and a hint on standard error and nothing on standard output.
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

  // The message is the part between the program's name and the hint, both of which are added in
  // the loop.
  struct Wrong {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Quoted text follows shell rules: plain parts stand in single quotes and bytes that are not
  // printed as they are stand in $'...' as octal. For the escape byte before [31mRED that gives an
  // empty '', then $'\033', then '[31mRED'. The check goes by character, not by byte: é stays
  // readable, while U+200B becomes \342\200\213. An apostrophe closes the quotes, is escaped, and
  // opens them again. In -ab only the first unknown letter is named, and for --bogus=1 the value
  // is left out.
  for (const Wrong& wrong : {
           Wrong{{"--bogus"}, "unknown option '--bogus'"},
           // What was typed is quoted, and its bytes cannot drive the
           // terminal.
           Wrong{{"--max-nodes=\x1b[31mRED"},
                 "--max-nodes wants a number from 1 to 1000000, not "
                 "''$'\\033''[31mRED'"},
           Wrong{{"--bo\agus"}, "unknown option '--bo'$'\\007''gus'"},
           // Nor can a character that reorders or hides what follows it.
           Wrong{{"--\u202etxt.exe"},
                 "unknown option '--'$'\\342\\200\\256''txt.exe'"},
           Wrong{{"--caf\u00e9\u200b\u2067"},
                 "unknown option '--café'$'\\342\\200\\213\\342\\201\\247'"},
           Wrong{{"--it's"}, "unknown option '--it'\\''s'"},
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
    // Indexing is valid because each entry has at least one argument; an entry for an empty
    // command line would need another label here.
    EXPECT_EQ(result.exitCode, 2) << wrong.arguments[0];
    EXPECT_EQ(result.err, "unionfind-draw: " + wrong.message +
                              "\nTry 'unionfind-draw --help' for more "
                              "information.\n");
    // Usage errors belong on standard error only, so a pipe reading the output never receives the
    // message as if it were a drawing.
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
