// SPDX-License-Identifier: MIT
// The members beyond the dialogue's: the size of a group, the groups and one
// group's members, starting again, and moving a structure.
#include <gtest/gtest.h>
#include <unionfind/UnionFind.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ReferenceForest.h"

namespace {

using Groups = std::vector<std::vector<int>>;

// The groups as the model's labels make them, each ascending, ordered by
// their least node.
Groups groupsOf(const ReferenceForest& model) {
  std::map<int, std::vector<int>> byLabel;
  for (int x = 0; x < static_cast<int>(model.label.size()); ++x)
    byLabel[model.label[x]].push_back(x);
  Groups groups;
  for (auto& [label, members] : byLabel) groups.push_back(members);
  std::sort(groups.begin(), groups.end());
  return groups;
}

// Sessions of random unions, from the empty structure to deep paths that
// no find has compressed yet (a chain unified from its far end).
struct Session {
  const char* name;
  int nodes;
  std::vector<std::pair<int, int>> pairs;
};

std::vector<Session> sessions() {
  std::vector<Session> all = {{"empty", 0, {}}, {"one node", 1, {{0, 0}}}};
  std::mt19937 random(7);
  for (int nodes : {2, 9, 64, 700}) {
    Session session{"random", nodes, {}};
    std::uniform_int_distribution<int> node(0, nodes - 1);
    for (int i = 0; i < nodes * 3 / 4; ++i)
      session.pairs.emplace_back(node(random), node(random));
    all.push_back(session);
  }
  // Equal groups merged root to root: paths of log2 n links, uncompressed.
  Session balanced{"balanced", 256, {}};
  for (int size = 1; size < 256; size *= 2)
    for (int i = 0; i + size < 256; i += 2 * size)
      balanced.pairs.emplace_back(i, i + size);
  all.push_back(balanced);
  return all;
}

TEST(MembersTest, GroupsAndMembersAreTheModelsPartitionAndChangeNothing) {
  for (const Session& session : sessions()) {
    SCOPED_TRACE(session.name + (" of " + std::to_string(session.nodes)));
    UnionFind uf(session.nodes, UnionFind::quiet);
    ReferenceForest model(session.nodes);
    for (std::size_t i = 0; i < session.pairs.size(); ++i) {
      const auto [a, b] = session.pairs[i];
      uf.unify(a, b);
      model.unify(a, b);
      if (i % 7 != 0 && i + 1 != session.pairs.size()) continue;
      const Groups expected = groupsOf(model);
      EXPECT_EQ(uf.groups(), expected);
      for (const auto& group : expected) {
        EXPECT_EQ(uf.membersOf(group.back()), group);
        EXPECT_EQ(uf.membersOf(group.front()), group);
      }
      EXPECT_EQ(differences(uf, model), "") << "a listing changed the forest";
    }
  }
}

TEST(MembersTest, GroupSizeIsACountedCompressingFind) {
  for (const Session& session : sessions()) {
    SCOPED_TRACE(session.name + (" of " + std::to_string(session.nodes)));
    UnionFind uf(session.nodes, UnionFind::quiet);
    ReferenceForest model(session.nodes);
    for (auto [a, b] : session.pairs) {
      uf.unify(a, b);
      model.unify(a, b);
    }
    for (int x = session.nodes - 1; x >= 0; --x) {
      const int root = model.find(x);
      EXPECT_EQ(uf.getGroupSize(x), model.sizes[root]) << "node " << x;
    }
    EXPECT_EQ(differences(uf, model), "");
  }
}

TEST(MembersTest, GroupSizeIsTracedAsAFind) {
  std::ostringstream out;
  UnionFind uf(3, true, out);
  uf.unify(1, 2);
  out.str("");
  EXPECT_EQ(uf.getGroupSize(2), 2);
  EXPECT_EQ(out.str(), "Looking for group id (root) of node 2\n");
}

// Random sessions of every call, traced and quiet, in structures small enough
// for L1 and large enough to leave L2: after each call the counters, and
// after every hundredth the forest and the sizes too, are the model's. The
// calls update the counters from what their finds return, traced or not, so a
// count lost on one path shows here.
TEST(MembersTest, RandomSessionsKeepTheModelsForestAndCounters) {
  for (const bool traced : {false, true}) {
    for (const int nodes : {2, 50, 1000, 1 << 17}) {
      SCOPED_TRACE((traced ? "traced, " : "quiet, ") + std::to_string(nodes));
      std::ostringstream out;
      UnionFind uf(nodes, traced, out);
      ReferenceForest model(nodes);
      std::mt19937 random(static_cast<unsigned>(nodes));
      // 300 nodes at most, spread over the arrays, so that groups grow deep.
      const int spread = std::max(1, nodes / 300);
      std::uniform_int_distribution<int> pick(0, (nodes - 1) / spread);
      const auto node = [&] { return pick(random) * spread; };
      for (int call = 0; call < 3000; ++call) {
        const int a = node(), b = node();
        switch (random() % 5) {
          case 0:
          case 1:
            ASSERT_EQ(uf.unify(a, b), model.unify(a, b));
            break;
          case 2:
            ASSERT_EQ(uf.isConnected(a, b), model.isConnected(a, b));
            break;
          case 3:
            ASSERT_EQ(uf.getGroup(a), model.find(a));
            break;
          default:
            ASSERT_EQ(uf.getGroupSize(a), model.sizes[model.find(a)]);
        }
        if (call % 97 == 0) {
          ASSERT_EQ(uf.countGroups(), model.countGroups());
        }
        ASSERT_EQ(uf.getParentCount, model.links) << "call " << call;
        ASSERT_EQ(uf.groupCount, model.groups) << "call " << call;
        if (call % 100 == 0 || nodes < 100) {
          ASSERT_EQ(differences(uf, model), "") << "call " << call;
        }
      }
    }
  }
}

// A stream that takes room characters more, then fails.
class FailingLater : public std::streambuf {
 public:
  std::streamsize room = 1 << 20;

 protected:
  int_type overflow(int_type c) override {
    if (room == 0) return traits_type::eof();
    --room;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize size) override {
    const std::streamsize put = std::min(size, room);
    room -= put;
    return put;
  }
};

// Everything a caller can see of a structure but its output.
using Fields =
    std::tuple<std::vector<int>, std::vector<int>, int, std::int64_t>;
Fields fieldsOf(const UnionFind& uf) {
  return {{uf.parents.get(), uf.parents.get() + uf.N},
          {uf.groupSize.get(), uf.groupSize.get() + uf.N},
          uf.groupCount,
          uf.getParentCount};
}

// A traced call whose stream throws part way leaves the structure as the
// untraced calls made so far would: its counters agree with its forest,
// whichever line the stream fails at.
TEST(MembersTest, AStreamThatThrowsMidTraceLeavesTheCountersWithTheForest) {
  const auto prepared = [](UnionFind& uf) {
    uf.unifyAll({{0, 1}, {2, 3}, {0, 2}, {5, 6}});  // 3 -> 2 -> 0, 6 -> 5
  };
  // What the call's finds leave, one after the other, made untraced, and
  // what the whole untraced union leaves.
  std::vector<Fields> queryStages;
  UnionFind twin(8, UnionFind::quiet);
  prepared(twin);
  queryStages.push_back(fieldsOf(twin));
  for (int node : {3, 6}) {
    twin.getGroup(node);
    queryStages.push_back(fieldsOf(twin));
  }
  std::vector<Fields> unionStages = queryStages;
  UnionFind merged(8, UnionFind::quiet);
  prepared(merged);
  merged.unify(3, 6);
  unionStages.push_back(fieldsOf(merged));
  for (const bool query : {false, true}) {
    bool finished = false;
    for (std::streamsize room = 0; !finished; ++room) {
      SCOPED_TRACE((query ? "isConnected, room " : "unify, room ") +
                   std::to_string(room));
      FailingLater buffer;
      std::ostream out(&buffer);
      UnionFind uf(8, true, out);
      prepared(uf);
      buffer.room = room;
      out.exceptions(std::ios_base::badbit);
      try {
        if (query)
          static_cast<void>(uf.isConnected(3, 6));
        else
          uf.unify(3, 6);
        finished = true;
      } catch (const std::ios_base::failure&) {
      }
      const std::vector<Fields>& expected = query ? queryStages : unionStages;
      EXPECT_NE(std::find(expected.begin(), expected.end(), fieldsOf(uf)),
                expected.end());
      if (finished) {
        EXPECT_EQ(fieldsOf(uf), expected.back());
      }
      ASSERT_LT(room, 1000);
    }
  }
}

TEST(MembersTest, MembersOfANodeOutOfRangeIsRefused) {
  for (auto [nodes, node] : std::initializer_list<std::pair<int, int>>{
           {0, 0}, {4, 4}, {4, -1}, {4, INT_MIN}, {4, INT_MAX}}) {
    const UnionFind uf(nodes, UnionFind::quiet);
    EXPECT_THROW(static_cast<void>(uf.membersOf(node)), std::out_of_range)
        << node << " of " << nodes;
  }
  const UnionFind none(0, UnionFind::quiet);
  EXPECT_EQ(none.groups(), Groups());
}

TEST(MembersTest, ResetStartsAgainAsConstructionDoesButSilently) {
  std::ostringstream out;
  UnionFind uf(700, false, out);
  UnionFind fresh(700, UnionFind::quiet);
  const Session session = sessions()[5];
  ASSERT_EQ(session.nodes, 700);
  for (int sample = 0; sample < 3; ++sample) {
    out.str("");
    uf.unifyAll(session.pairs);
    static_cast<void>(uf.countGroups());
    uf.reset();
    EXPECT_EQ(out.str(), "");
    ReferenceForest model(700);
    EXPECT_EQ(differences(uf, model), "");
    EXPECT_EQ(uf.groupCount, 700);
    EXPECT_EQ(uf.compareCount, 0);
    EXPECT_EQ(uf.getParentCount, 0);
  }
  // The next sample is the one a fresh structure makes.
  uf.unifyAll(session.pairs);
  fresh.unifyAll(session.pairs);
  EXPECT_TRUE(std::equal(uf.parents.get(), uf.parents.get() + 700,
                         fresh.parents.get()));
  EXPECT_EQ(uf.getParentCount, fresh.getParentCount);
}

// A structure moved into a vector that grows, out of a function and over
// another keeps all it had, its stream and tracing included; the one moved
// from is an empty structure that still works.
UnionFind merged(int nodes, std::ostream& out) {
  UnionFind uf(nodes, true, out);
  uf.unify(0, 1);
  return uf;
}

TEST(MembersTest, MovingHandsEverythingOverAndLeavesNoNodes) {
  std::ostringstream out;
  std::vector<UnionFind> all;
  for (int nodes = 2; nodes < 40; ++nodes) all.push_back(merged(nodes, out));
  for (int nodes = 2; nodes < 40; ++nodes) {
    UnionFind& uf = all[static_cast<std::size_t>(nodes - 2)];
    EXPECT_EQ(uf.N, nodes);
    EXPECT_EQ(uf.groupCount, nodes - 1);
    EXPECT_EQ(uf.membersOf(1), (std::vector<int>{0, 1}));
  }
  // Links walked and nodes counted before the move, so that the counters
  // have something to hand over: 3 -> 2 -> 0 <- 1.
  UnionFind& source = all.back();
  source.unify(2, 3);
  source.unify(0, 2);
  EXPECT_TRUE(source.isConnected(3, 1));
  EXPECT_EQ(source.countGroups(), 36);
  const std::int64_t links = source.getParentCount;
  ASSERT_GT(links, 0);
  out.str("");
  UnionFind target(5, UnionFind::quiet);
  target = std::move(all.back());
  EXPECT_EQ(target.getParentCount, links);
  EXPECT_EQ(target.compareCount, 39);
  EXPECT_TRUE(target.isConnected(0, 1));
  EXPECT_EQ(out.str(),
            "Looking for group id (root) of node 0\n"
            "Looking for group id (root) of node 1\n");
  UnionFind& itself = target;
  target = std::move(itself);
  EXPECT_EQ(target.N, 39);

  UnionFind& from = all.back();
  EXPECT_EQ(from.N, 0);
  EXPECT_EQ(from.groupCount, 0);
  EXPECT_EQ(from.getParentCount, 0);
  EXPECT_EQ(from.compareCount, 0);
  EXPECT_EQ(from.countGroups(), 0);
  EXPECT_EQ(from.groups(), Groups());
  out.str("");
  from.printGroups();
  from.printParents();
  from.unifyAll({});
  from.reset();
  EXPECT_EQ(out.str(),
            "printGroups(id:size): \nprintParents(node#:parent#): \n");
  from = UnionFind(3, UnionFind::quiet);
  EXPECT_EQ(from.unify(2, 1), 2);
}

}  // namespace
