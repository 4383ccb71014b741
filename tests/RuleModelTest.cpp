// SPDX-License-Identifier: MIT
// The other rules of the lesson, on cases worked by hand: what each union
// rule hangs under what, what each find rule re-points, and the links the
// four finds of a turn follow.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "RuleModel.h"
#include "RuleVariants.h"
#include "Variants.h"

namespace {

struct Case {
  const char* name;
  UnionRule unionRule;
  FindRule findRule;
  int nodes;
  std::vector<std::pair<int, int>> pairs;
  std::vector<int> parents;         // after the last turn
  std::vector<std::int64_t> links;  // each turn's
  int height;
};

// Naive unions hang each turn's first root under its second: (0, 1),
// (1, 2), (2, 3) build the chain 0 -> 1 -> 2 -> 3, each turn's check
// walking one link. The last turn's finds of 0 then part the find rules.
const std::vector<std::pair<int, int>> kChain = {
    {0, 1}, {1, 2}, {2, 3}, {0, 3}};

const Case kCases[] = {
    // Naive with none is the textbook's quick-union: both finds of 0 in the
    // last turn walk the whole chain.
    {"QuickUnionChain",
     UnionRule::kNaive,
     FindRule::kNone,
     4,
     kChain,
     {1, 2, 3, 3},
     {1, 1, 1, 6},
     3},
    // Compression points 0 and 1 at 3 in the first find; the check's find
    // of 0 then follows one link.
    {"NaiveCompress",
     UnionRule::kNaive,
     FindRule::kCompress,
     4,
     kChain,
     {3, 3, 3, 3},
     {1, 1, 1, 4},
     1},
    // Halving points 0 at 2, its grandparent, and jumps there; 2 is pointed
    // at 3 (its grandparent, the root itself): two links. The check's find
    // points 0 at 3 in one; 1 keeps its parent 2.
    {"NaiveHalve",
     UnionRule::kNaive,
     FindRule::kHalve,
     4,
     kChain,
     {3, 2, 3, 3},
     {1, 1, 1, 3},
     2},
    // Splitting points 0 at 2, 1 at 3 and 2 at 3, walking on to each old
    // parent: three links; the check's find walks 0 -> 2 -> 3, pointing 0
    // at 3.
    {"NaiveSplit",
     UnionRule::kNaive,
     FindRule::kSplit,
     4,
     kChain,
     {3, 3, 3, 3},
     {1, 1, 1, 5},
     1},
    // By size: a tie goes to the first node's root (turns 1, 2 and 3); the
    // check of turn 3 walks 0 -> 1 -> 2 and compresses 0.
    {"SizeTiesToTheFirst",
     UnionRule::kSize,
     FindRule::kCompress,
     4,
     {{1, 0}, {2, 3}, {3, 0}},
     {2, 2, 2, 2},
     {1, 1, 5},
     1},
    // The larger group's root wins, whichever node comes first.
    {"SizeLargerWins",
     UnionRule::kSize,
     FindRule::kNone,
     3,
     {{0, 1}, {2, 1}},
     {0, 0, 0},
     {1, 3},
     1},
    // By rank: a tie goes to the first node's root, whose rank grows; two
    // trees of rank 1 make one of rank 2, and a single node (rank 0) then
    // goes under it, although it comes first.
    {"RankTiesGrow",
     UnionRule::kRank,
     FindRule::kNone,
     5,
     {{0, 1}, {2, 3}, {2, 0}, {4, 1}},
     {2, 0, 2, 2, 2},
     {1, 1, 1, 5},
     2},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RuleModelTest : public testing::TestWithParam<Case> {};

TEST_P(RuleModelTest, PlaysTheTurnsByHand) {
  const Case& c = GetParam();
  RuleModel model(c.nodes, c.unionRule, c.findRule);
  std::vector<std::int64_t> links;
  for (const auto& [a, b] : c.pairs) links.push_back(model.turn(a, b));
  EXPECT_EQ(model.parents(), c.parents);
  EXPECT_EQ(links, c.links);
  EXPECT_EQ(model.height(), c.height);
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleModelTest, testing::ValuesIn(kCases),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

namespace {

// The comparison names the cheapest and the tallest only where one pairing
// is alone in it, says how many tie where more are, and counts links in
// words that agree with the number.
TEST(VariantsPanelTest, NamesTheCheapestAndTallestOrSaysTheyTie) {
  struct Case {
    std::vector<std::pair<int, int>> pairs;
    const char* says;
    bool anyTallest;   // whether a drawing is marked tallest
    const char* mark;  // in the class's card
  };
  for (const Case& c :
       {Case{{{0, 0}},
             "Here all 12 pairings tie for the cheapest, at 0 links, and no "
             "tree has grown yet.",
             false,
             "0 links, height 0 \u00b7 tied for cheapest<"},
        Case{{{0, 1}},
             "Here all 12 pairings tie for the cheapest, at 1 link, and all 12 "
             "pairings tie for the tallest tree, 1 link from its deepest node",
             true,
             "1 link, height 1 \u00b7 tied for cheapest \u00b7 tied for "
             "tallest<"},
        Case{{{0, 1}, {2, 0}, {3, 4}, {3, 0}},
             "Here 8 pairings tie for the cheapest, at 4 links, and 9 pairings "
             "tie for the tallest tree, 2 links from",
             true,
             "tied for tallest<"},
        Case{{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {1, 3}},
             "Here naive union with path halving is the cheapest, at 11 links, "
             "and naive union with no compression grows the tallest tree, 4 "
             "links from",
             true,
             "(the class): "}}) {
    RuleVariants variants(5);
    for (auto [a, b] : c.pairs) variants.turn(a, b);
    const std::string panel = variantsPanel("variants", variants);
    EXPECT_NE(panel.find(c.says), std::string::npos) << panel;
    EXPECT_EQ(panel.find(" tallest\" data-union") != std::string::npos,
              c.anyTallest)
        << panel;
    const std::size_t card = panel.find("(the class)");
    EXPECT_NE(panel.substr(card, panel.find("</figcaption>", card) - card + 1)
                  .find(c.mark),
              std::string::npos)
        << panel;
  }
}

// What each turn did under every pairing, replayed from the start, is every
// pairing's forest, links and height after that turn: what the stage's
// comparison shows at any stop.
TEST(VariantTurnsTest, ReplayedTurnsAreEveryPairingsForest) {
  std::mt19937 random(7);
  for (int session = 0; session < 30; ++session) {
    const int n = 2 + static_cast<int>(random() % 40);
    RuleVariants variants(n);
    VariantTurns turns;
    std::vector<int> alone(static_cast<std::size_t>(n));
    std::iota(alone.begin(), alone.end(), 0);
    std::vector<std::vector<int>> replayed(variants.pairings().size(), alone);
    for (int turn = 0; turn < 3 * n; ++turn) {
      variants.turn(static_cast<int>(random() % n),
                    static_cast<int>(random() % n));
      std::stringstream text(turns.afterTurn(variants));
      for (std::size_t i = 0; i < replayed.size(); ++i) {
        std::string entry;
        std::getline(text, entry, ';');
        std::istringstream values(entry);
        std::int64_t links = -1;
        int height = -1;
        values >> links >> height;
        for (int node, parent; values >> node >> parent;)
          replayed[i].at(static_cast<std::size_t>(node)) = parent;
        const RuleVariants::Pairing& pairing = variants.pairings()[i];
        ASSERT_EQ(replayed[i], pairing.model.parents())
            << "pairing " << i << ", turn " << turn;
        ASSERT_EQ(links, pairing.links);
        ASSERT_EQ(height, pairing.model.height());
      }
      EXPECT_FALSE(text.rdbuf()->in_avail()) << "more pairings than there are";
    }
  }
}

}  // namespace
