// SPDX-License-Identifier: MIT
// unionfind-draw's page: every turn, every step and every change it draws,
// read from its markup against the model, and its limits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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
#include "ForestLayout.h"
#include "MemoryFile.h"
#include "HtmlText.h"
#include "Output.h"
#include "PageMarkup.h"
#include "ReferenceForest.h"
#include "ScratchFolder.h"
#include "StreamRedirect.h"
#include "TurnSteps.h"

namespace {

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
    EXPECT_EQ(std::stol(drawn.svg["data-turn"]), static_cast<long>(turn) + 1);
    EXPECT_EQ(drawn.parents, session.parents[turn]) << "turn " << turn + 1;
    if (turn < session.pairs.size()) {
      auto [a, b] = session.pairs[turn];
      std::vector<int> pair{std::min(a, b), std::max(a, b)};
      pair.erase(std::unique(pair.begin(), pair.end()), pair.end());
      EXPECT_EQ(drawn.pair, pair) << "turn " << turn + 1;
    } else {
      EXPECT_EQ(drawn.pair, std::vector<int>{}) << "the final forest";
    }
    EXPECT_EQ(drawn.changedLinks, session.changes[turn]) << "turn " << turn + 1;
    EXPECT_EQ(drawn.selfLinks, 0) << "turn " << turn + 1;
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
    turns.push_back(std::stol(forest.svg["data-turn"]));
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

std::string joined(const std::vector<std::int64_t>& values) {
  std::string text;
  for (std::int64_t value : values)
    text += (text.empty() ? "" : " ") + std::to_string(value);
  return text;
}

// The cost chart of each session: every turn's links, as the class counts
// them, and quick-union's for the same pairs, against the models; a session
// cut short still has its chart, after its last turn.
TEST(DrawPageTest, ChartsWhatEveryTurnCost) {
  const Session first = randomSession(16, 5), second = randomSession(9, 8);
  const std::string whole = runProgram(kProgram, first.input).out;
  std::string cut = runProgram(kProgram, second.input).out;
  cut.resize(cut.rfind("What nodes"));  // before its last pair
  std::vector<Tag> charts;
  for (const Tag& tag : readTags(pageOf(whole + cut))) {
    if (tag.name == "svg" && tag.hasClass("cost")) charts.push_back(tag);
  }
  ASSERT_EQ(charts.size(), 2u);
  EXPECT_EQ(charts[0]["data-links"], joined(first.links));
  EXPECT_EQ(charts[0]["data-naive-links"], joined(first.naiveLinks));
  std::vector<std::int64_t> links = second.links, naive = second.naiveLinks;
  links.pop_back();
  naive.pop_back();
  EXPECT_EQ(charts[1]["data-links"], joined(links));
  EXPECT_EQ(charts[1]["data-naive-links"], joined(naive));
  const std::string page = pageOf(whole);
  EXPECT_GT(page.find("<svg class=\"cost\""), page.find("id=\"final\""))
      << "the chart is not in the final section";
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
      EXPECT_EQ(std::stol(drawn.svg["data-turn"]), static_cast<long>(turn) + 1)
          << where;
      EXPECT_EQ(drawn.svg["data-step"], std::to_string(s)) << where;
      int root;
      const std::vector<int> before = model.parents;
      model.merged.clear();
      model.compressed.clear();
      std::vector<int> small;  // what a step that changes no link draws
      if (s == 3) {
        const bool same = model.find(a) == model.find(b);
        root = model.unify(a, b);
        EXPECT_EQ(drawn.svg["data-kind"], same ? "same" : "union") << where;
        if (same) small = {a, b, root};
      } else {
        root = model.find(s == 1 || s == 4 ? a : b);
        std::ostringstream path;
        for (std::size_t i = 0; i < model.lastPath.size(); ++i)
          path << (i == 0 ? "" : " ") << model.lastPath[i];
        EXPECT_EQ(drawn.svg["data-kind"], "find") << where;
        EXPECT_EQ(drawn.svg["data-path"], path.str()) << where;
        if (model.parents == before) small = model.lastPath;
      }
      // The links it changed are marked, and no node links to itself.
      std::map<int, std::string> changed;
      for (int x : model.merged) changed[x] = "merged";
      for (int x : model.compressed) changed[x] = "compressed";
      EXPECT_EQ(drawn.changedLinks, changed) << where;
      EXPECT_EQ(drawn.selfLinks, 0) << where;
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

// Each session's input, as its turns show it, for a link that types it
// again; and its pairs under the other rules, whose size-with-compression
// pairing is the class, and naive-with-none quick-union. --no-variants
// leaves them out.
TEST(DrawPageTest, HoldsEachSessionsInputAndTheOtherRules) {
  const Session first = randomSession(12, 3), second = randomSession(7, 9);
  const std::string page = pageOf(runProgram(kProgram, first.input).out +
                                  runProgram(kProgram, second.input).out);
  const auto total = [](const std::vector<std::int64_t>& links) {
    return std::to_string(
        std::accumulate(links.begin(), links.end(), std::int64_t{0}));
  };
  // Each session's input: its count first, then each turn's pair.
  std::map<std::string, std::string> inputs;
  for (const Tag& tag : readTags(page)) {
    if (tag.name == "section" && tag.hasClass("turn") && tag.has("data-pair"))
      inputs[tag["id"].starts_with("session-2-") ? "2" : "1"] +=
          tag["data-pair"] + "\n";
  }
  for (const Session* session : {&first, &second}) {
    const std::string index = session == &first ? "1" : "2";
    const std::string start =
        "<pre class=\"session-input\" data-session=\"" + index + "\" hidden>";
    const std::size_t at = page.find(start);
    ASSERT_NE(at, std::string::npos) << "no input for session " << index;
    const std::size_t count = page.find('\n', at + start.size()) + 1;
    EXPECT_EQ(page.substr(count, 6), "</pre>");
    EXPECT_EQ(page.substr(at + start.size(), count - at - start.size()) +
                  inputs[index],
              session->input);
  }
  std::vector<std::map<std::string, std::string>> variants;
  for (const Tag& tag : readTags(page)) {
    if (tag.name == "figure" && tag.hasClass("variant"))
      variants.push_back({{"rules", tag["data-union"] + " " + tag["data-find"]},
                          {"links", tag["data-links"]}});
  }
  ASSERT_EQ(variants.size(), 24u);
  for (std::size_t i = 0; i < 24; ++i) {
    const Session& session = i < 12 ? first : second;
    if (variants[i]["rules"] == "size compress") {
      EXPECT_EQ(variants[i]["links"], total(session.links))
          << "session " << i / 12 + 1;
    }
    if (variants[i]["rules"] == "naive none") {
      EXPECT_EQ(variants[i]["links"], total(session.naiveLinks))
          << "session " << i / 12 + 1;
    }
  }
  EXPECT_EQ(pageOf(runProgram(kProgram, first.input).out, {"--no-variants"})
                .find("class=\"variant"),
            std::string::npos);
}

// The limit is on the whole page, head and foot included: a page of
// exactly the limit is written, one byte less is refused, however many
// sessions and inputs its head names.
TEST(DrawPageTest, ItsLimitCountsTheWholePage) {
  const std::string transcript =
      runProgram(kProgram, randomSession(8, 2).input).out +
      runProgram(kProgram, randomSession(5, 4).input).out;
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
  struct Case {
    int nodes;
    int mebibytes;
  };
  // 200,000 nodes at 16 MiB once passed the first check and took 167 MB.
  for (const Case c : {Case{1'000'000, 1}, Case{200'000, 16}}) {
    const std::string transcript =
        runProgram(release + "/unionfind", std::to_string(c.nodes) + "\n0 1\n")
            .out;
    ChildOptions options;
    options.arguments = {"--html", "--max-nodes=" + std::to_string(c.nodes),
                         "--max-page-size=" + std::to_string(c.mebibytes)};
    options.addressSpaceLimit = std::size_t{128} << 20;
    const ChildResult result =
        runProgram(release + "/unionfind-draw", transcript, options);
    EXPECT_EQ(result.err, "unionfind-draw: standard input: the page would pass " +
                              std::to_string(c.mebibytes) +
                              " MiB; --max-page-size raises the limit\n");
    EXPECT_EQ(result.exitCode, 1);
  }
}

// The page keeps no more in memory for a session of many turns than for
// one of a few: its contents list is spooled like its sections, its chart
// folds its columns, the other rules play the turns as they come and each
// turn's pair is on its section. The peak is read once the whole transcript
// is drawn: when the page starts to come out.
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
    options.arguments = {"--html", "--max-page-size=1048576"};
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
  const long few = peakKiB(25000), many = peakKiB(100000);
  ASSERT_GT(few, 0);
  // 30 bytes a turn would be 2.2 MB more.
  EXPECT_LT(many - few, 512)
      << few << " KiB for 25000 turns, " << many << " KiB for 100000";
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

// The cost chart against a model of its session: the class's links and
// quick-union's a turn, folded two columns into one each time the columns
// pass 240; the chart's top, the larger of log2 n and every column's mean of
// either; the running average a find, which the polyline draws; and the
// figures the caption gives. The turns alternate between a pair that only
// the class walks and one that only quick-union does, so that a fold that
// kept half a column, or a mean over the wrong count, shows.
TEST(DrawPageTest, TheChartIsItsSessionsCost) {
  struct Case {
    int turns;
    std::size_t columns;
    std::size_t turnsEach;
  };
  for (const Case& c : {Case{240, 240, 1}, Case{241, 121, 2},
                        Case{481, 121, 4}, Case{1000, 125, 8}}) {
    // 0 1 hangs 1 under 0 for the class, 0 under 1 for quick-union: then
    // each turn of 1 1 walks a link in all four finds for the class, none
    // for quick-union, and each of 0 0 the other way round.
    std::string input = "3\n0 1\n";
    std::vector<std::int64_t> links = {1}, naive = {1};
    for (int turn = 1; turn < c.turns; ++turn) {
      const bool one = turn % 2 == 1;
      input += one ? "1 1\n" : "0 0\n";
      links.push_back(one ? 4 : 0);
      naive.push_back(one ? 0 : 4);
    }
    std::vector<std::int64_t> foldedLinks, foldedNaive;
    for (std::size_t turn = 0; turn < links.size(); ++turn) {
      if (turn % c.turnsEach == 0) {
        foldedLinks.push_back(0);
        foldedNaive.push_back(0);
      }
      foldedLinks.back() += links[turn];
      foldedNaive.back() += naive[turn];
    }
    ASSERT_EQ(foldedLinks.size(), c.columns);
    const std::string page = pageOf(runProgram(kProgram, input).out);
    const std::size_t start = page.find("<svg class=\"cost\"");
    ASSERT_NE(start, std::string::npos) << c.turns;
    const std::string svg = page.substr(start, page.find("</svg>", start) - start);
    const Tag chart = readTags(svg).front();
    EXPECT_EQ(chart["data-links"], joined(foldedLinks)) << c.turns;
    EXPECT_EQ(chart["data-naive-links"], joined(foldedNaive)) << c.turns;
    EXPECT_EQ(chart.has("data-turns-each") ? chart["data-turns-each"] : "1",
              std::to_string(c.turnsEach))
        << c.turns;
    // Each column's mean over the turns it holds (the last may hold fewer).
    double most = std::ceil(std::log2(3.0));
    std::vector<double> averages;
    std::int64_t soFar = 0;
    for (std::size_t column = 0; column < c.columns; ++column) {
      const std::size_t first = column * c.turnsEach;
      const auto count = static_cast<double>(
          std::min(c.turnsEach, links.size() - first));
      most = std::max({most, foldedLinks[column] / count,
                       foldedNaive[column] / count});
      soFar += foldedLinks[column];
      averages.push_back(static_cast<double>(soFar) / (4 * (first + count)));
    }
    // Its texts, and the attribute values after a marker, read as written.
    std::vector<std::string> ticks;
    for (std::size_t at = 0; (at = svg.find("<text class=\"tick", at)) != std::string::npos;) {
      const std::size_t text = svg.find('>', at) + 1;
      ticks.push_back(svg.substr(text, svg.find('<', text) - text));
      at = text;
    }
    auto after = [&svg](const std::string& marker) {
      const std::size_t at = svg.find(marker);
      return at == std::string::npos ? std::string()
                                     : svg.substr(at + marker.size(), svg.find('"', at + marker.size()) - at - marker.size());
    };
    ASSERT_EQ(ticks.size(), 4u) << c.turns;
    EXPECT_EQ(ticks[0], std::to_string(static_cast<int>(most))) << c.turns;
    EXPECT_EQ(ticks[3], std::to_string(c.turns)) << c.turns;
    // The axis runs from the top, at most, down to 0: "M left,top V bottom".
    const std::string axis = after("<path class=\"axis\" d=\"M");
    const double top = std::stod(axis.substr(axis.find(',') + 1));
    const double bottom = std::stod(axis.substr(axis.find('V') + 1));
    std::istringstream points(after("class=\"average\" points=\""));
    std::size_t column = 0;
    for (std::string point; points >> point; ++column) {
      ASSERT_LT(column, averages.size());
      const double y = std::stod(point.substr(point.find(',') + 1));
      EXPECT_NEAR(y, top + (bottom - top) * (1 - averages[column] / most), 0.06)
          << c.turns << ", column " << column;
    }
    EXPECT_EQ(column, c.columns) << c.turns;
    const std::int64_t total = std::accumulate(links.begin(), links.end(), std::int64_t{0});
    const std::int64_t naiveTotal = std::accumulate(naive.begin(), naive.end(), std::int64_t{0});
    std::string mean;
    appendNumber(mean, static_cast<double>(total) / (4.0 * c.turns));
    EXPECT_NE(page.find("In all, the " + std::to_string(4 * c.turns) + " finds of these " +
                        std::to_string(c.turns) + " turns followed " +
                        std::to_string(total) + " links, " + mean +
                        " a find; without the techniques they would have followed " +
                        std::to_string(naiveTotal) + "." +
                        (total > naiveTotal ? " So far the techniques cost more: they save" : " Union")),
              std::string::npos)
        << c.turns;
  }
}

// Markup escapes what would end an attribute or start a tag: the page's
// data-reason and captions are built with it.
TEST(PageTextTest, EscapesWhatMarkupReads) {
  EXPECT_EQ(escape("<a title=\"x\">&'"), "&lt;a title=&quot;x&quot;&gt;&amp;'");
}

// A parent stands centred over its children, not over its first one, and
// its children side by side below it.
TEST(PageLayoutTest, CentresAParentOverItsChildren) {
  // 0 over 1, 2 and 3; 3 over 4 and 5.
  Forest forest{{0, 0, 0, 0, 3, 3}, {6, 0, 0, 0, 0, 0}};
  const Layout layout = layOut(forest, {0});
  EXPECT_DOUBLE_EQ(layout.x[0], (layout.x[1] + layout.x[3]) / 2);
  EXPECT_DOUBLE_EQ(layout.x[3], (layout.x[4] + layout.x[5]) / 2);
  EXPECT_LT(layout.x[1], layout.x[2]);
  EXPECT_LT(layout.x[2], layout.x[3]);
  EXPECT_LT(layout.y[0], layout.y[1]);
  EXPECT_LT(layout.y[3], layout.y[4]);
}

// The distance from point p to the segment from a to b.
double distanceToSegment(double px, double py, double ax, double ay, double bx,
                         double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t =
      std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A drawing never lies about depth: over forests of random sessions, every
// node stands on its depth's level, below the shallower ones, no link comes
// nearer than a radius to a circle other than its ends, and no circle
// covers another or a root's size.
TEST(PageLayoutTest, EveryNodeAtItsDepthAndNoLinkThroughACircle) {
  std::mt19937 random(7);
  for (int nodes : {16, 64, 300}) {
    for (int sessionIndex = 0; sessionIndex < 20; ++sessionIndex) {
      UnionFind uf(nodes, UnionFind::quiet);
      std::uniform_int_distribution<int> pick(0, nodes - 1);
      const int turns = std::uniform_int_distribution<int>(1, 2 * nodes)(random);
      for (int turn = 0; turn < turns; ++turn) {
        if (random() % 3 == 0)
          static_cast<void>(uf.isConnected(pick(random), pick(random)));
        else
          uf.unify(pick(random), pick(random));
      }
      Forest forest;
      forest.parent.assign(uf.parents.get(), uf.parents.get() + nodes);
      forest.size.assign(uf.groupSize.get(), uf.groupSize.get() + nodes);
      std::vector<int> roots;
      for (int node = 0; node < nodes; ++node) {
        if (forest.isRoot(node)) roots.push_back(node);
      }
      const Layout layout = layOut(forest, roots);
      const std::string where =
          std::to_string(nodes) + " nodes, session " + std::to_string(sessionIndex);
      std::map<std::pair<int, int>, double> levelOf;  // (root, depth) to y
      for (int node = 0; node < nodes; ++node) {
        ASSERT_TRUE(layout.drawn[node]) << where;
        int depth = 0, root = node;
        for (; !forest.isRoot(root); root = forest.parent[root]) ++depth;
        const auto [level, added] = levelOf.try_emplace({root, depth}, layout.y[node]);
        EXPECT_DOUBLE_EQ(level->second, layout.y[node]) << where << ", node " << node;
        if (!forest.isRoot(node)) {
          EXPECT_GT(layout.y[node], layout.y[forest.parent[node]]) << where;
        }
        EXPECT_LE(layout.x[node] + kRadius, layout.width) << where;
        EXPECT_LE(layout.y[node] + kRadius, layout.height) << where;
      }
      for (int node = 0; node < nodes; ++node) {
        const int parent = forest.parent[node];
        for (int other = 0; other < nodes; ++other) {
          if (other == node) continue;
          EXPECT_GE(std::hypot(layout.x[other] - layout.x[node],
                               layout.y[other] - layout.y[node]),
                    2 * kRadius + 4)
              << where << ": " << other << " on " << node;
          if (forest.isRoot(node) && forest.size[node] > 1) {
            // The size over a root, a box about 44 by 12 px.
            const double labelY = layout.y[node] - (kRadius + 8);
            EXPECT_FALSE(std::abs(layout.x[other] - layout.x[node]) < 22 + kRadius &&
                         std::abs(layout.y[other] - labelY) < 6 + kRadius)
                << where << ": " << other << " covers the size of " << node;
          }
          if (forest.isRoot(node) || other == parent) continue;
          EXPECT_GT(distanceToSegment(layout.x[other], layout.y[other], layout.x[node],
                                      layout.y[node], layout.x[parent], layout.y[parent]),
                    kRadius)
              << where << ": the link " << node << " -> " << parent << " crosses " << other;
        }
      }
    }
  }
}

// The parent array under a forest holds sixteen cells a row.
TEST(PageLayoutTest, TheArrayHasSixteenCellsARow) {
  const std::string page = pageOf(runProgram(kProgram, "33\n0 1\n").out);
  const std::size_t start = page.find("<table class=\"parents\">");
  ASSERT_NE(start, std::string::npos);
  const std::string table = page.substr(start, page.find("</table>", start) - start);
  std::vector<int> rows;
  for (std::size_t at = 0; (at = table.find("<tr>", at)) != std::string::npos; ++at) {
    const std::size_t end = table.find("</tr>", at);
    int cells = 0;
    for (std::size_t cell = at; (cell = table.find("<td", cell)) < end; ++cell) ++cells;
    rows.push_back(cells);
  }
  EXPECT_EQ(rows, (std::vector<int>{16, 16, 1}));
}

}  // namespace
