// SPDX-License-Identifier: MIT
// Feeds transcripts to unionfind-draw in-process, as a filter and as a page:
// arbitrary bytes, and sessions that the dialogue itself prints for the
// input. Checks that every input byte comes out of the filter in order, that
// the filter's drawings of a real session agree with the reference model,
// and that nothing crashes. The first byte chooses the mode (a real session
// traced or not, or the bytes themselves) and the limits.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Dialogue.h"
#include "DrawFilter.h"
#include "LessonBuilder.h"
#include "MemoryFile.h"
#include "ReferenceForest.h"
#include "Require.h"
#include "StreamRedirect.h"
#include "TokenReader.h"
#include "Transcript.h"
#include "Tutor.h"

namespace {

struct Drawn {
  int status;
  std::string out;
};

Drawn draw(std::string_view transcript, const DrawOptions& options) {
  const int input = memoryFile(transcript);
  const int output = memoryFile();
  std::ostringstream messages;
  int status;
  {
    StreamRedirect quiet(std::cerr, messages.rdbuf());
    Output out(output);
    status = runDraw(options, input, "fuzz", options.text ? &out : nullptr,
                     options.page ? &out : nullptr);
  }
  Drawn drawn{status, contentsOf(output)};
  close(input);
  close(output);
  if (status != 0) require(!messages.str().empty());
  return drawn;
}

// Whether every byte of part appears in whole, in order.
bool isSubsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (char c : whole) {
    if (at < part.size() && part[at] == c) ++at;
  }
  return at == part.size();
}

// The transcript the dialogue prints for input, traced or not.
std::string sessionFor(std::string_view input, bool traced) {
  const int fd = memoryFile(input);
  std::ostringstream out, err;
  {
    StreamRedirect toOut(std::cout, out.rdbuf());
    StreamRedirect toErr(std::cerr, err.rdbuf());
    runDialogue(traced, fd);
  }
  close(fd);
  return out.str();
}

// The parents of every forest the filter drew, read back from its text:
// "  R (size S)" for a root, then a prefix of four columns a level and
// "├── " or "└── " before each child.
std::vector<std::vector<int>> readDrawings(const std::string& out, int nodes) {
  std::vector<std::vector<int>> forests;
  std::vector<int> above;  // the node at each depth on the way down
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  ")) continue;
    std::string_view text(line);
    text.remove_prefix(2);
    if (text.starts_with("turn ") || text.starts_with("final forest: ")) {
      forests.emplace_back(static_cast<std::size_t>(nodes), -1);
      continue;
    }
    // A turn's account, checked on its own.
    if (text.starts_with("find ") || text.starts_with("union: ") ||
        text.starts_with("check: "))
      continue;
    require(!forests.empty());
    std::vector<int>& parents = forests.back();
    const std::size_t branch = std::min(text.find("\u251c\u2500\u2500 "),
                                        text.find("\u2514\u2500\u2500 "));
    if (branch == std::string_view::npos) {
      const int root = std::atoi(std::string(text).c_str());  // "3* (size"
      parents.at(static_cast<std::size_t>(root)) = root;
      above.assign(1, root);
      continue;
    }
    std::size_t columns = 0;  // code points before the branch
    for (std::size_t i = 0; i < branch; ++i)
      columns += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    require(columns % 4 == 0);
    const std::size_t depth = columns / 4 + 1;
    require(depth <= above.size());
    const int node = std::atoi(std::string(text.substr(branch + 10)).c_str());
    parents.at(static_cast<std::size_t>(node)) = above[depth - 1];
    above.resize(depth);
    above.push_back(node);
  }
  return forests;
}

// The first line of each turn's account: the paths of the union's finds.
std::vector<std::string> readAccounts(const std::string& out) {
  std::vector<std::string> accounts;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("  find ")) accounts.push_back(line);
  }
  return accounts;
}

// How the account tells a find that walked path.
std::string findText(const std::vector<int>& path) {
  std::string text = "find " + std::to_string(path.front()) + ": ";
  if (path.size() == 1)
    return text + std::to_string(path.front()) + " is a root";
  for (std::size_t i = 0; i < path.size(); ++i)
    text += (i > 0 ? " \u2192 " : "") + std::to_string(path[i]);
  return text;
}

// The forests a session shows, as the model has them: at each listing, and
// after the last turn when the closing line is there (a forest of no nodes
// for a session of none); and how each turn's
// account starts.
std::vector<std::vector<int>> modelForests(const std::string& transcript,
                                           int nodes,
                                           std::vector<std::string>& accounts) {
  using namespace transcript;
  ReferenceForest model(nodes);
  std::vector<std::vector<int>> forests;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(kParentsHeading) != std::string::npos) {
      forests.push_back(model.parents);
    } else if (const std::size_t at = line.find(kUnifying);
               at != std::string::npos) {
      int a = 0, b = 0;
      require(std::sscanf(line.c_str() + at, "Unifying %d with %d", &a, &b) ==
              2);
      ReferenceForest finds = model;
      finds.find(a);
      std::string account = "  " + findText(finds.lastPath);
      finds.find(b);
      accounts.push_back(account + "|" + findText(finds.lastPath));
      model.unify(a, b);
      model.isConnected(a, b);
    } else if (line.find(kClosing) != std::string::npos) {
      forests.push_back(model.parents);
    }
  }
  return forests;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1,
                              size - 1);
  DrawOptions options;
  constexpr int kLimits[] = {64, 3, 1, 1000};
  options.maxNodes = kLimits[(mode >> 1) & 3];
  options.maxPageBytes = std::size_t{1} << 20;

  std::string transcript(rest);
  int nodes = -1;
  if (mode & 1) {
    // Large sessions test the output volume, not the drawing.
    const int input = memoryFile(rest);
    const Token count = TokenReader(input).next();
    close(input);
    if (count.isNumber && (count.value < 0 || count.value > 64)) return 0;
    nodes = count.isNumber ? static_cast<int>(count.value) : 0;
    transcript = sessionFor(rest, (mode & 0x80) != 0);
    options.maxNodes = 64;
  }

  const Drawn filtered = draw(transcript, options);
  require(filtered.status == 0 || filtered.status == 1);
  require(isSubsequence(transcript, filtered.out));
  if (nodes >= 0) {
    // A real session never contradicts itself, and is drawn as it is.
    require(filtered.status == 0);
    std::vector<std::string> accounts;
    require(readDrawings(filtered.out, nodes) ==
            modelForests(transcript, nodes, accounts));
    const std::vector<std::string> drawn = readAccounts(filtered.out);
    require(drawn.size() == accounts.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const std::size_t bar = accounts[i].find('|');
      require(drawn[i].starts_with(accounts[i].substr(0, bar)));
      require(drawn[i].find("; " + accounts[i].substr(bar + 1)) !=
              std::string::npos);
    }
  }

  // The web page's way: the builder fed in pieces, asked for its questions,
  // drafts and chart after each: the same sections as fed at once.
  {
    DrawOptions web = options;
    web.text = false;
    web.page = true;
    LessonBuilder whole(web);
    Tutor tutor;
    web.turns = &tutor;
    LessonBuilder pieces(web);
    StringSink wholeContents, wholeSections, contents, sections;
    PageSinks wholePage{wholeContents, wholeSections}, page{contents, sections};
    whole.add(transcript, &wholePage, [](std::size_t) {});
    whole.endInput(&wholePage);
    const std::size_t step = 1 + ((mode >> 3) & 15);
    for (std::size_t at = 0; at < transcript.size(); at += step) {
      pieces.add(std::string_view(transcript).substr(at, step), &page,
                 [](std::size_t) {});
      tutor.takeQuestions();
      pieces.draftSection();
      pieces.costChart();
    }
    pieces.endInput(&page);
    require(pieces.state() == whole.state());
    require(sections.take() == wholeSections.take());
  }

  options.text = false;
  options.page = true;
  const Drawn page = draw(transcript, options);
  require(page.status == 0 || page.status == 1);
  if (page.status == 0) {
    require(page.out.starts_with("<!DOCTYPE html>\n"));
    require(page.out.ends_with("</html>\n"));
  } else {
    require(page.out.empty());
  }
  return 0;
}
