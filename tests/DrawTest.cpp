// unionfind-draw end to end: the text filter, the HTML page in a real
// browser, and every kind of bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DialogueSession.h"
#include "ReferenceForest.h"
#include "StreamRedirect.h"

namespace {

const std::string kDraw = UNIONFIND_DRAW_BIN;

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
    "printGroups(id:size): 0:2, 2:1, \n"
    "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
    "  turn 2: 2 groups\n"
    "  0 (size 2)\n"
    "  \u2514\u2500\u2500 1  \u2190 merged\n"
    "  2 (size 1)\n"
    "What nodes two would you like to unify (between 0 & 2) ? Unifying 2 with "
    "1...\n"
    "Done - all groups have nodes are part of the same group\n"
    "  final forest: 1 group\n"
    "  0 (size 3)\n"
    "  \u251c\u2500\u2500 1\n"
    "  \u2514\u2500\u2500 2  \u2190 merged\n";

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
  EXPECT_NE(result.out.find("  turn 2: 1 group\n"
                            "  0 (size 5)\n"
                            "  \u251c\u2500\u2500 1\n"
                            "  \u251c\u2500\u2500 2  \u2190 compressed\n"
                            "  \u251c\u2500\u2500 3  \u2190 compressed\n"
                            "  \u2514\u2500\u2500 4  \u2190 merged\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.exitCode, 0);
}

// The lines a drawing adds: every one starts with two spaces.
std::string drawingLines(const std::string& text) {
  std::string lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("  ")) lines += line + "\n";
  return lines;
}

// A traced session draws the same forests: the trace lines add no state.
TEST(DrawTextTest, DrawsATracedSessionAlike) {
  const std::string input = "5\n0 1\n2 3\n1 3\n4 2\n";
  const ChildResult plain = runProgram(kDraw, runProgram(kProgram, input).out);
  const ChildResult traced =
      runProgram(kDraw, runProgram(UNIONFIND_TRACE_BIN, input).out);
  EXPECT_EQ(drawingLines(traced.out), drawingLines(plain.out));
  EXPECT_NE(drawingLines(plain.out).find("final forest: 1 group"),
            std::string::npos);
  EXPECT_EQ(traced.exitCode, 0);
}

// Colour only at a terminal (script(1) gives the program one), and not when
// NO_COLOR is set.
TEST(DrawTextTest, ColoursATerminalUnlessNoColorIsSet) {
  if (!std::filesystem::exists("/usr/bin/script"))
    GTEST_SKIP() << "no script(1) to give the program a terminal";
  const std::string saved = ::testing::TempDir() + "unionfind-draw-colour.txt";
  std::ofstream(saved) << kExampleOutput;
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
    EXPECT_NE(result.out.find("final forest"), std::string::npos) << c.command;
  }
  std::filesystem::remove(saved);
}

// The whole pipeline over a held-open pipe: each prompt reaches the user
// before either program waits.
TEST(DrawTextTest, RunsLiveBehindTheDialogue) {
  ChildOptions options;
  options.arguments = {"-c", "'" + kProgram + "' | '" + kDraw + "'"};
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
  EXPECT_EQ(result.out, kExampleDrawn);
  EXPECT_EQ(result.exitCode, 0);
}

TEST(DrawTextTest, PassesLargeSessionsThroughUndrawn) {
  std::string input = "65\n";
  for (int i = 1; i < 65; ++i) input += "0 " + std::to_string(i) + "\n";
  const ChildResult session = runProgram(kProgram, input);
  const ChildResult result = runProgram(kDraw, session.out);
  EXPECT_EQ(result.out, session.out);
  EXPECT_EQ(result.err,
            "unionfind-draw: standard input: the session has 65 nodes, more "
            "than --max-nodes allows (64); nothing is drawn\n");
  EXPECT_EQ(result.exitCode, 0);
}

TEST(DrawTextTest, DrawsWhatACutShortSessionHas) {
  const std::string cut = kExampleOutput.substr(
      0, kExampleOutput.find("Unifying 2 with 1"));  // ends at a prompt
  const ChildResult result = runProgram(kDraw, cut);
  EXPECT_EQ(result.out,
            kExampleDrawn.substr(0, kExampleDrawn.find("Unifying 2 with 1")));
  EXPECT_EQ(result.exitCode, 0);
}

struct BadTranscriptCase {
  const char* name;
  std::string listings;  // after a three-node construction line
  std::string message;
};

void PrintTo(const BadTranscriptCase& c, std::ostream* os) { *os << c.name; }

class BadTranscriptTest : public ::testing::TestWithParam<BadTranscriptCase> {};

// Every byte still goes through the filter; the drawing stops with a
// message naming the line, and the status is 1.
TEST_P(BadTranscriptTest, IsReportedWithItsLineNumber) {
  const BadTranscriptCase& c = GetParam();
  const std::string transcript = kOpening + created(3) + c.listings + kClosing;
  const ChildResult filter = runProgram(kDraw, transcript);
  EXPECT_EQ(filter.out, transcript);
  EXPECT_EQ(filter.err,
            "unionfind-draw: standard input: line 4: " + c.message + "\n");
  EXPECT_EQ(filter.exitCode, 1);

  ChildOptions html;
  html.arguments = {"--html"};
  const ChildResult page = runProgram(kDraw, transcript, html);
  EXPECT_EQ(page.out, "");
  EXPECT_EQ(page.err, filter.err);
  EXPECT_EQ(page.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, BadTranscriptTest,
    ::testing::Values(
        BadTranscriptCase{"ParentOutOfRange",
                          "printGroups(id:size): 0:1, 1:1, 2:1, \n"
                          "printParents(node#:parent#): 0:0, 1:1, 2:7, \n",
                          "node 2 has parent 7, outside 0 to 2"},
        BadTranscriptCase{"Cycle",
                          "printGroups(id:size): 0:3, \n"
                          "printParents(node#:parent#): 0:0, 1:2, 2:1, \n",
                          "the parent links of node 1 form a cycle"},
        BadTranscriptCase{
            "SizeDoesNotMatch",
            "printGroups(id:size): 0:1, 2:1, \n"
            "printParents(node#:parent#): 0:0, 1:0, 2:2, \n",
            "the group listing gives root 0 size 1, but the parents give it 2"},
        BadTranscriptCase{"SizeListingNamesANonRoot",
                          "printGroups(id:size): 0:2, 1:1, 2:1, \n"
                          "printParents(node#:parent#): 0:0, 1:0, 2:2, \n",
                          "the group listing names 1, which is not a root"},
        BadTranscriptCase{"TooFewEntries",
                          "printGroups(id:size): 0:1, 1:1, \n"
                          "printParents(node#:parent#): 0:0, 1:1, \n",
                          "the parent listing has 2 entries for 3 nodes"},
        BadTranscriptCase{"NotEntries",
                          "printGroups(id:size): 0:1, 1:1, 2:1, \n"
                          "printParents(node#:parent#): 0:0, 1:x, 2:2, \n",
                          "the parent listing is not a list of node:parent "
                          "entries"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawErrorTest, PageWithoutAListingIsRefused) {
  ChildOptions options;
  options.arguments = {"--html"};
  const ChildResult result =
      runProgram(kDraw, kOpening + created(1) + kClosing, options);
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
                      "cannot open /nonexistent/page.html: No such file or "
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

  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"--bogus"},
        {"--max-nodes", "0"},
        {"-o"},
        {"a", "b"}}) {
    ChildOptions options;
    options.arguments = wrong;
    const ChildResult result = runProgram(kDraw, "", options);
    EXPECT_EQ(result.exitCode, 2) << wrong[0];
    EXPECT_NE(result.err.find("Try 'unionfind-draw --help'"), std::string::npos)
        << result.err;
  }
}

// A session of random turns, and its listings as the model predicts them.
struct Session {
  int nodes;
  std::string input;
  std::vector<std::vector<int>> parents;  // before each turn, then the last
};

Session randomSession(int nodes, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> node(0, nodes - 1);
  Session session{nodes, std::to_string(nodes) + "\n", {}};
  ReferenceForest model(nodes);
  while (model.groups > 1) {
    session.parents.push_back(model.parents);
    const int a = node(random), b = node(random);
    session.input += std::to_string(a) + " " + std::to_string(b) + "\n";
    model.unify(a, b);
    model.isConnected(a, b);
  }
  session.parents.push_back(model.parents);
  return session;
}

std::string findChromium() {
  if (const char* path = std::getenv("CHROMIUM")) return path;
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return "";
}

// The page as a browser builds it: every svg and, within it, every node with
// its parent, read from the DOM that headless Chromium dumps.
TEST(DrawPageTest, ABrowserShowsEveryTurnsParents) {
  const std::string chromium = findChromium();
  if (chromium.empty()) GTEST_SKIP() << "Chromium is not installed";
  const Session session = randomSession(12, 7);
  const ChildResult transcript = runProgram(kProgram, session.input);
  ASSERT_EQ(transcript.exitCode, 0);

  const std::string dir = ::testing::TempDir() + "unionfind-draw-page";
  std::filesystem::create_directories(dir);
  const std::string page = dir + "/session.html";
  ChildOptions html;
  html.arguments = {"--html", "-o", page};
  ASSERT_EQ(runProgram(kDraw, transcript.out, html).exitCode, 0);
  std::ifstream pageFile(page);
  const std::string pageText{std::istreambuf_iterator<char>(pageFile), {}};

  ChildOptions browser;
  browser.arguments = {"--headless",
                       "--disable-gpu",
                       "--disable-quic",
                       "--no-first-run",
                       "--disable-background-networking",
                       "--disable-component-update",
                       "--disable-sync",
                       "--user-data-dir=" + dir + "/profile",
                       "--dump-dom",
                       "file://" + page};
  if (geteuid() == 0)
    browser.arguments.insert(browser.arguments.begin(), "--no-sandbox");
  const ChildResult dom = runProgram(chromium, "", browser);
  ASSERT_EQ(dom.exitCode, 0) << dom.err;

  std::vector<std::vector<int>> drawn;
  const std::string svgStart = "<svg data-turn=\"";
  for (std::size_t at = dom.out.find(svgStart); at != std::string::npos;
       at = dom.out.find(svgStart, at + 1)) {
    const std::size_t turn = at + svgStart.size();
    EXPECT_EQ(std::stoul(dom.out.substr(turn)), drawn.size() + 1);
    const std::size_t end = dom.out.find("</svg>", at);
    ASSERT_NE(end, std::string::npos);
    const std::string body = dom.out.substr(at, end - at);
    std::vector<int> parents(static_cast<std::size_t>(session.nodes), -1);
    const std::string nodeStart = "<g class=\"node\" data-node=\"";
    const std::string parentStart = "\" data-parent=\"";
    for (std::size_t g = body.find(nodeStart); g != std::string::npos;
         g = body.find(nodeStart, g + 1)) {
      const std::size_t node = std::stoul(body.substr(g + nodeStart.size()));
      const std::size_t parent = body.find(parentStart, g);
      ASSERT_NE(parent, std::string::npos);
      parents.at(node) = std::stoi(body.substr(parent + parentStart.size()));
    }
    drawn.push_back(parents);
  }
  EXPECT_EQ(drawn, session.parents);
  EXPECT_NE(dom.out.find("<h2>Turn 1: unify "), std::string::npos);
  EXPECT_NE(dom.out.find("<h2>Final forest</h2>"), std::string::npos);
  std::filesystem::remove_all(dir);

  // It opens offline: nothing in it is fetched from anywhere.
  const std::string& text = pageText;
  for (const char* fetch : {"<script", "src=", "href=", "@import", "<link"})
    EXPECT_EQ(text.find(fetch), std::string::npos) << fetch;
  for (std::size_t url = text.find("url("); url != std::string::npos;
       url = text.find("url(", url + 1))
    EXPECT_EQ(text[url + 4], '#') << text.substr(url, 40);
}

}  // namespace
