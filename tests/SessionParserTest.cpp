// SPDX-License-Identifier: MIT
// The transcript parser's states: which lines move it, and which it ignores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogueSession.h"
#include "SessionParser.h"

namespace {

// The events of a run of lines, by name, "-" for nothing, then the state.
std::string eventsOf(const std::vector<std::string>& lines) {
  SessionParser parser(64);
  std::string events;
  for (const std::string& line : lines) {
    static const char* const names[] = {"-",     "session", "listing", "pair",
                                        "final", "large",   "error"};
    // The parser reads lines from their marker on, as MarkedLine keeps them.
    events += names[parser.readLine(line)];
    events += ' ';
  }
  static const char* const states[] = {"idle",   "created",  "groups", "listed",
                                       "paired", "finished", "stopped"};
  return events + states[static_cast<int>(parser.state())];
}

// The lines of a session, without their newlines.
const std::string kCreate = "UnionFind constructor: Creating 3 nodes ";
const std::string kGroups = "printGroups(id:size): 0:1, 1:1, 2:1, ";
const std::string kParents = "printParents(node#:parent#): 0:0, 1:1, 2:2, ";
const std::string kPair = "Unifying 0 with 1...";
const std::string kMergedGroups = "printGroups(id:size): 0:2, 2:1, ";
const std::string kMergedParents =
    "printParents(node#:parent#): 0:0, 1:0, 2:2, ";
const std::string kLastPair = "Unifying 2 with 1...";
const std::string kDone =
    "Done - all groups have nodes are part of the same group";

// A parent listing of n nodes, each its own root.
std::string listingOf(int n) {
  std::string listing = "printParents(node#:parent#): ";
  for (int i = 0; i < n; ++i)
    listing += std::to_string(i) + ":" + std::to_string(i) + ", ";
  return listing;
}

struct TransitionCase {
  const char* name;
  std::vector<std::string> lines;
  std::string events;
};

void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

class TransitionTest : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(TransitionTest, FollowsTheSession) {
  EXPECT_EQ(eventsOf(GetParam().lines), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TransitionTest,
    ::testing::Values(
        TransitionCase{"WholeSession",
                       {kCreate, kGroups, kParents, kPair, kMergedGroups,
                        kMergedParents, kLastPair, kDone},
                       "session - listing pair - listing pair final finished"},
        TransitionCase{"WithoutConstructionLine",
                       {kParents, kPair, kMergedGroups, kMergedParents},
                       "listing pair - listing listed"},
        // Nor does a line that only starts like a marked one.
        TransitionCase{"OtherLinesChangeNothing",
                       {kCreate, "What nodes two would you like", "x", kGroups,
                        kParents, "Looking for group id (root) of node x"},
                       "session - - - listing - listed"},
        TransitionCase{"PairBeforeAnyListing",
                       {kCreate, kPair, kParents},
                       "session error - stopped"},
        // A transcript may start anywhere: before its first listing,
        // nothing it holds is out of place.
        TransitionCase{"TranscriptStartingInATurn",
                       {"Looking for group id (root) of node 1",
                        "unionUF(0, 1) = 0", kPair, kGroups, kParents},
                       "- - - - listing listed"},
        TransitionCase{
            "AListingAfterTheClosingLine",
            {kMergedParents, kLastPair, kDone, kGroups, kParents, kPair, kDone},
            "listing pair final error - - - stopped"},
        TransitionCase{
            "ANewSessionAfterTheClosingLine",
            {kMergedParents, kLastPair, kDone, kCreate, kGroups, kParents},
            "listing pair final session - listing listed"},
        TransitionCase{"AFirstListingOtherThanTheForestMade",
                       {kCreate, kMergedGroups, kMergedParents, kPair},
                       "session - error - stopped"},
        TransitionCase{
            "TwoListingsWithNoPairBetween",
            {kCreate, kGroups, kParents, kMergedGroups, kMergedParents},
            "session - listing error - stopped"},
        TransitionCase{"OneNode",
                       {"UnionFind constructor: Creating 1 nodes ", kDone},
                       "session final finished"},
        TransitionCase{"NoNodes",
                       {"UnionFind constructor: Creating 0 nodes ", kDone},
                       "session final finished"},
        TransitionCase{"GroupsWaitForTheirParents",
                       {kCreate, kGroups, kDone},
                       "session - error stopped"},
        TransitionCase{
            "StoppedStaysStopped",
            {kCreate, "printParents(node#:parent#): 0:5, ", kCreate, kParents},
            "session error - - stopped"},
        TransitionCase{"TooLargeStops",
                       {"UnionFind constructor: Creating 65 nodes ", kCreate},
                       "large - stopped"},
        TransitionCase{"TooLargeWithoutConstructionLine",
                       {listingOf(65), kCreate},
                       "large - stopped"},
        // The limits themselves: as many entries as may be drawn, and the
        // largest count a construction line may have.
        TransitionCase{
            "AsManyEntriesAsMayBeDrawn", {listingOf(64)}, "listing listed"},
        TransitionCase{"TheLargestCount",
                       {"UnionFind constructor: Creating 2147483647 nodes "},
                       "large stopped"}),
    [](const auto& info) { return std::string(info.param.name); });

// A turn's pair, and a group listing waiting for its parents, never carry
// over to the next listing; the listing after a pair is checked against the
// turn replayed with the class.
TEST(SessionParserTest, NothingCarriesOverFromOneListingToTheNext) {
  struct Case {
    const char* groups;
    const char* parents;
    const char* error;  // "" for listings the turn gives
  };
  for (const Case& c :
       {Case{"printGroups(id:size): 0:3, ",
             "printParents(node#:parent#): 0:0, 1:0, 2:0, ", ""},
        Case{"printGroups(id:size): 0:3, ",
             "printParents(node#:parent#): 0:0, 1:0, 2:1, ",
             "line 5: node 2 has parent 1, but the turn left it at 0"},
        Case{"printGroups(id:size): 2:3, ",
             "printParents(node#:parent#): 0:2, 1:2, 2:2, ",
             "line 5: node 0 has parent 2, but the turn left it at 0"}}) {
    SessionParser parser(64);
    parser.readLine(kMergedGroups);
    parser.readLine(kMergedParents);
    parser.readLine("Unifying 2 with 0...");
    parser.readLine(c.groups);
    if (*c.error != '\0') {
      EXPECT_EQ(parser.readLine(c.parents), SessionParser::kError);
      EXPECT_EQ(parser.error(), c.error);
      continue;
    }
    EXPECT_EQ(parser.readLine(c.parents), SessionParser::kListing);
    EXPECT_EQ(parser.forest().parent, (std::vector<int>{0, 0, 0}));
  }
}

// Every parent listing has its own group listing before it, but the first
// of a transcript that starts between the two.
TEST(SessionParserTest, AParentListingFollowsItsOwnGroupListing) {
  SessionParser second(64);
  second.readLine(kCreate);
  second.readLine(kGroups);
  second.readLine(kParents);
  second.readLine(kPair);
  EXPECT_EQ(second.readLine(kMergedParents), SessionParser::kError);
  EXPECT_EQ(second.error(),
            "line 5: a parent listing without its group listing");
}

// A line cut at its limit is a session too large when no construction line
// gave the count, and a contradiction when one did.
TEST(SessionParserTest, ACutListingIsTooLargeOnlyWithoutACount) {
  for (const std::string& heading :
       {std::string(kGroups), std::string(kParents)}) {
    SessionParser unknown(64);
    EXPECT_EQ(unknown.readLine(heading, true), SessionParser::kTooLarge);
    EXPECT_EQ(unknown.nodes(), -1);
    SessionParser counted(64);
    counted.readLine(kCreate);
    EXPECT_EQ(counted.readLine(heading, true), SessionParser::kError);
    EXPECT_TRUE(
        counted.error().ends_with("listing is longer than 3 nodes allow"))
        << counted.error();
  }
}

// A transcript that starts with a listing is still the first session.
TEST(SessionParserTest, ATranscriptWithoutItsStartIsSessionOne) {
  SessionParser parser(64);
  ASSERT_EQ(parser.readLine(kParents), SessionParser::kListing);
  EXPECT_EQ(parser.session(), 1);
  EXPECT_EQ(parser.nodes(), 3);
}

TEST(SessionParserTest, CountsLinesAndTurnsIn64Bits) {
  SessionParser parser(64);
  static_assert(sizeof parser.turn() == 8);
  parser.readLine(kCreate);
  for (int i = 0; i < 3; ++i) parser.readLine("");
  parser.readLine(kGroups);
  parser.readLine("printParents(node#:parent#): 0:9, ");
  EXPECT_EQ(parser.error(),
            "line 6: the parent listing has 1 entries for 3 nodes");
}

}  // namespace
