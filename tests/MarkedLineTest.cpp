// SPDX-License-Identifier: MIT
// What a line keeps of itself: the text from its last marker on, however
// the writes that make it are split, and no more than its limit.
#include <gtest/gtest.h>

#include <string>

#include "MarkedLine.h"

namespace {

struct MarkedCase {
  const char* name;
  std::string line;
  std::string kept;
};

void PrintTo(const MarkedCase& c, std::ostream* os) { *os << c.name; }

class MarkedLineTest : public ::testing::TestWithParam<MarkedCase> {};

// Split in two at every byte, and byte by byte: the same text is kept.
TEST_P(MarkedLineTest, KeepsTheLastMarkerOnHoweverTheLineArrives) {
  const MarkedCase& c = GetParam();
  for (std::size_t cut = 0; cut <= c.line.size(); ++cut) {
    MarkedLine line(1024);
    line.add(c.line.substr(0, cut));
    line.add(c.line.substr(cut));
    EXPECT_EQ(line.text(), c.kept) << "split at " << cut;
    EXPECT_FALSE(line.cut());
  }
  MarkedLine bytes(1024);
  for (char byte : c.line) bytes.add(std::string(1, byte));
  EXPECT_EQ(bytes.text(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MarkedLineTest,
    ::testing::Values(
        MarkedCase{"PairAfterPrompts",
                   "What nodes two would you like to unify (between 0 & 2) ? "
                   "x is not a number. What nodes ? Unifying 0 with 1...",
                   "Unifying 0 with 1..."},
        MarkedCase{"Construction",
                   "How many nodes would you like? UnionFind constructor: "
                   "Creating 3 nodes ",
                   "UnionFind constructor: Creating 3 nodes "},
        MarkedCase{"Listing", "printParents(node#:parent#): 0:0, 1:0, ",
                   "printParents(node#:parent#): 0:0, 1:0, "},
        MarkedCase{"TheLastOfTwoMarkers",
                   "Unifying 0 with 1...Unifying 2 with 3...",
                   "Unifying 2 with 3..."},
        // The longest marker, the closing line's 55 bytes, found whole
        // however it is split.
        MarkedCase{"TheClosingLine",
                   "Unifying 1 with 2...Done - all groups have nodes are part "
                   "of the same group",
                   "Done - all groups have nodes are part of the same group"},
        MarkedCase{"NoMarker", "What nodes two would you like ? Unifyin", ""},
        // The prompt right before an echo is kept, for its bound.
        MarkedCase{"PromptThenPair",
                   "What nodes two would you like to unify (between 0 & 9) ? "
                   "What nodes two would you like to unify (between 0 & 12) ? "
                   "Unifying 0 with 1...",
                   "What nodes two would you like to unify (between 0 & 12) ? "
                   "Unifying 0 with 1..."},
        MarkedCase{"PromptAlone",
                   "What nodes two would you like to unify (between 0 & 2) ? ",
                   "What nodes two would you like to unify (between 0 & 2) ? "},
        MarkedCase{"TraceResult", "unionUF(0, 1) = 0", "unionUF(0, 1) = 0"},
        MarkedCase{"TraceFind", "Looking for group id (root) of node 2",
                   "Looking for group id (root) of node 2"},
        // A prompt of any range is kept, so that a wrong one is seen.
        MarkedCase{"PromptOfAnotherRange",
                   "What nodes two would you like to unify (between -5 & 2) ? "
                   "Unifying 0 with 1...",
                   "What nodes two would you like to unify (between -5 & 2) ? "
                   "Unifying 0 with 1..."}),
    [](const auto& info) { return std::string(info.param.name); });

// Beyond its limit a line keeps its first bytes from the marker, and says
// it was cut; the next line starts afresh.
TEST(MarkedLineTest, CutsAtItsLimit) {
  MarkedLine line(20);
  line.add("? Unifying 123456789");
  line.add("0123456789 with 1...");
  EXPECT_TRUE(line.cut());
  EXPECT_EQ(line.text().size(), 20u);
  EXPECT_TRUE(line.text().starts_with("Unifying 123"));
  line.clear();
  line.add("Unifying 0 with 1...");
  EXPECT_FALSE(line.cut());
  EXPECT_EQ(line.text(), "Unifying 0 with 1...");
}

}  // namespace
