// SPDX-License-Identifier: MIT
// The web edition's C++ side: the very dialogue the console programs run,
// reading what the page types through the JavaScript that stands in for
// standard input (web/streams.js), and the drawing of the lesson page,
// called with each piece of standard output as it is written: every turn's
// section, its forest as soon as it is listed and its steps once its pair is
// read.
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Assignment.h"
#include "Dialogue.h"
#include "Grading.h"
#include "HtmlText.h"
#include "LessonBuilder.h"
#include "RandomSession.h"
#include "Tutor.h"
#include "Variants.h"
#include "WebEdition.h"

namespace {

// The most a turn of a session the page runs may print. The page keeps
// every byte and shows the newest; a count whose turns print more is
// refused before the dialogue sees it, so the tab never freezes on it.
constexpr std::uint64_t kMaxTurnBytes = std::uint64_t{64} << 20;

// Sum of the decimal digits of 0 … n-1.
std::uint64_t digitsBelow(std::uint64_t n) {
  std::uint64_t total = n == 0 ? 0 : 1;  // the 0
  for (std::uint64_t low = 1, digits = 1; low < n; low *= 10, ++digits)
    total += (std::min(n, low * 10) - low) * digits;
  return total;
}

// What a turn of n nodes prints at its longest, in its first turn: every
// node a group of its own ("i:1, ") and its own parent ("i:i, "), the two
// headings, and the prompt and the echo of the pair.
std::uint64_t turnBytes(std::uint64_t n) {
  constexpr std::uint64_t kFixed = 256;
  return kFixed + digitsBelow(n) + 4 * n + 2 * digitsBelow(n) + 3 * n;
}

// The lesson of the session the page runs, drawn as its standard output
// is written, and its tutor, told of each turn. The page shows every
// complete section, and the section of the current turn as it stands.
class WebLesson {
 public:
  // The sections that bytes of standard output complete.
  const std::string& add(std::string_view bytes) {
    lesson_.add(bytes, &sinks_, [](std::size_t) {});
    sections_ = sectionSink_.take();
    contentsSink_.take();  // the page shows no contents list
    if (lesson_.state() == LessonBuilder::State::kTooLarge && !toldTooLarge_) {
      toldTooLarge_ = true;
      sections_ += "<p class=\"note\" data-too-large>Sessions of more than " +
                   std::to_string(kMaxDrawnNodes) +
                   " nodes are not drawn, on the stage or here.</p>\n";
    } else if (!lesson_.drawing() && !toldStopped_) {
      // Drawing stops on what cannot be drawn; the session goes on.
      toldStopped_ = true;
      sections_ += "<p class=\"note\" data-stopped>Drawing stopped here (" +
                   escape(lesson_.state() == LessonBuilder::State::kOutOfMemory
                              ? "memory ran out"
                              : lesson_.problem()) +
                   "); the console goes on.</p>\n";
    }
    return sections_;
  }
  // The current turn's section as it stands and the session's cost so far,
  // drawn again only when the lesson has moved.
  const std::string& draft() {
    redraw();
    return draft_;
  }
  const std::string& cost() {
    redraw();
    return cost_;
  }
  // The tutor that asks about each turn of the session.
  Tutor& tutor() { return tutor_; }
  // Marks what was given for the questions asked last: a line a question,
  // "kind<TAB>given", in; a line each, "1 or 0<TAB>the given answer in
  // canonical form, or ? for none<TAB>the answer in words<TAB>why", out.
  std::string check(std::string_view given) {
    std::map<QuestionKind, std::string> byKind;
    for (std::string_view rest = given; !rest.empty();) {
      const auto end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
      const auto tab = line.find('\t');
      if (tab == std::string_view::npos) continue;
      if (const auto kind = kindNamed(line.substr(0, tab)))
        byKind[*kind] = line.substr(tab + 1);
    }
    std::string marks;
    for (const Tutor::Mark& mark : tutor_.mark(byKind))
      marks += std::string(mark.right ? "1" : "0") + "\t" + mark.given + "\t" +
               mark.answerInWords + "\t" + mark.reason + "\n";
    return marks;
  }
  // The session's first turns pairs under the other rules. The stage
  // mostly moves on by a turn: the pairings played so far go on from where
  // they are, and start again only for an earlier turn. (A page runs one
  // session a module: a new session is a new module, with its lesson.)
  const std::string& variants(std::size_t turns) {
    const SessionCosts& costs = lesson_.costs();
    if (costs.empty()) return variants_ = "";
    turns = std::min(turns, costs.pairs().size());
    if (!played_ || played_->turns() > turns)
      played_.emplace(costs.cost().nodes);
    for (std::size_t turn = played_->turns(); turn < turns; ++turn)
      played_->turn(costs.pairs()[turn].first, costs.pairs()[turn].second);
    return variants_ = variantsPanel("variants", *played_);
  }

 private:
  Tutor tutor_;  // before the lesson, which tells it of each turn
  // The page shows the other rules live, beside the stage. It keeps only
  // its newest turns, so what it holds stays bounded however many are
  // drawn: the live lesson has no budget for the whole.
  LessonBuilder lesson_{{.text = false,
                         .page = true,
                         .turns = &tutor_,
                         .variants = false,
                         .keepsPairs = true,
                         .maxPageBytes = SIZE_MAX}};
  StringSink contentsSink_, sectionSink_;
  PageSinks sinks_{contentsSink_, sectionSink_};
  void redraw() {
    if (drawnAt_ == lesson_.revision()) return;
    drawnAt_ = lesson_.revision();
    draft_ = lesson_.draftSection();
    cost_ = lesson_.costChart();
  }

  std::optional<RuleVariants> played_;
  bool toldTooLarge_ = false;
  bool toldStopped_ = false;
  std::uint64_t drawnAt_ = 0;
  std::string sections_, draft_, cost_, variants_;
};

// The lesson page unionfind-draw --html makes of transcript, by the same
// builder with the same options; "", with why in problem, where it would
// make none.
// The largest lesson page made here: the page is held twice while it is
// put together, beside the transcript, in the page's memory.
constexpr std::size_t kMaxSavedPageBytes =
    (std::size_t{UNIONFIND_WEB_MEMORY_MIB} << 20) / 8;
// The largest transcript a lesson page is made of here: it is copied into
// the page's memory first, beside the page made of it and the session's
// own. (A transcript of re-prompts, which draw nothing, of 57 MiB made its
// page of 70 KiB.)
constexpr std::size_t kMaxSavedTranscriptBytes =
    (std::size_t{UNIONFIND_WEB_MEMORY_MIB} << 20) / 4;

std::string lessonPageOf(std::string_view transcript, std::string& problem) {
  StringSink contents, sections;
  PageSinks sinks{contents, sections};
  LessonBuilder lesson(
      {.text = false, .page = true, .maxPageBytes = kMaxSavedPageBytes});
  lesson.add(transcript, &sinks, [](std::size_t) {});
  lesson.endInput(&sinks);
  using State = LessonBuilder::State;
  if (lesson.state() == State::kTooLarge) {
    problem = "it has more than " + std::to_string(kMaxDrawnNodes) +
              " nodes, which a page does not draw";
  } else if (lesson.state() == State::kPageFull ||
             lesson.state() == State::kOutOfMemory) {
    problem = "its page would pass the " +
              std::to_string(kMaxSavedPageBytes >> 20) +
              " MiB this page can make; save the transcript and run "
              "unionfind-draw --html on it";
  } else if (!lesson.drawing()) {
    problem = lesson.problem();
  } else if (lesson.page().sections() == 0) {
    problem = "it has no listing";
  }
  if (!problem.empty()) return "";
  std::string page;
  const auto take = [&page](StringSink& sink) {
    return [&page, &sink] {
      page += sink.take();
      return true;
    };
  };
  lesson.page().assemble([&page](const std::string& text) { page += text; },
                         take(contents), take(sections));
  return page;
}

// The web edition's state: the session's lesson and tutor, what the page
// was last told is wrong, and the text an export returns, kept until the
// next export's. (A page runs one session a module, so the one edition is
// the session's.)
struct WebEdition {
  WebLesson lesson;
  std::string assignmentNote;  // why the assignment asked for was refused
  std::string lessonProblem;   // why no lesson page was made
  std::string reply;
};
WebEdition web;

// The record's lines, "turn<TAB>what was given", and its score,
// "right<TAB>of".
template <typename Given, typename Text>
const char* recordOf(const std::vector<Given>& record, Text&& text) {
  std::string lines;
  for (const Given& given : record)
    lines += std::to_string(given.turn) + "\t" + text(given) + "\n";
  return reply(std::move(lines));
}
const char* scoreOf(Tutor::Score score) {
  return reply(std::to_string(score.right) + "\t" + std::to_string(score.of));
}

}  // namespace

Tutor& sessionTutor() { return web.lesson.tutor(); }
const char* reply(std::string text) {
  web.reply = std::move(text);
  return web.reply.c_str();
}

extern "C" {

// Runs one session, the traced dialogue when trace is not 0, and returns
// its exit status. Its reads wait for the page without blocking it.
EMSCRIPTEN_KEEPALIVE int runSession(int trace) {
  // Every line ends with a flush. A stdio buffer that holds what a listing
  // hands over at once makes each flush one call of the page's writer
  // rather than three. It can be set only before the first output.
  static char buffer[std::size_t{1} << 16];
  static const bool buffered [[maybe_unused]] =
      std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer) == 0;
  return runDialogue(trace != 0, STDIN_FILENO);
}

// The sections that bytes of standard output complete, and then the
// current turn's section as it stands, which replaces the one shown before.
EMSCRIPTEN_KEEPALIVE const char* drawOutput(const char* bytes, int length) {
  return web.lesson.add({bytes, static_cast<std::size_t>(length)}).c_str();
}
EMSCRIPTEN_KEEPALIVE const char* drawnDraft() {
  return web.lesson.draft().c_str();
}
// The current session's cost chart so far.
EMSCRIPTEN_KEEPALIVE const char* drawnCost() {
  return web.lesson.cost().c_str();
}
// The questions about the turn whose pair was just read, once.
EMSCRIPTEN_KEEPALIVE const char* drawnQuestions() {
  return reply(sessionTutor().takeQuestions());
}

// The section of the turn asked about, as it was listed.
EMSCRIPTEN_KEEPALIVE const char* askedSection() {
  return sessionTutor().listedSection().c_str();
}

// The marks of the answers given to the questions asked last.
EMSCRIPTEN_KEEPALIVE const char* checkAnswers(const char* given) {
  return reply(web.lesson.check(given));
}

// The answers given so far, as the C++ read them, a line each,
// "turn<TAB>kind<TAB>given"; and their score, "right<TAB>asked".
EMSCRIPTEN_KEEPALIVE const char* answersGiven() {
  return recordOf(sessionTutor().answers(), [](const GivenAnswer& answer) {
    return std::string(kindName(answer.kind)) + "\t" + answer.given;
  });
}
EMSCRIPTEN_KEEPALIVE const char* answersScore() {
  return scoreOf(sessionTutor().answersScore());
}

// The moves made so far, a line each, "turn<TAB>move"; and their score,
// "right<TAB>made".
EMSCRIPTEN_KEEPALIVE const char* movesMade() {
  return recordOf(sessionTutor().moves(),
                  [](const GivenMove& move) { return moveText(move.move); });
}
EMSCRIPTEN_KEEPALIVE const char* movesScore() {
  return scoreOf(sessionTutor().movesScore());
}

// The answers file of the assignment so far, of the learner named by the
// length bytes of name as typed: the answers given, or where byMoves is not
// 0 the moves made. "" when the session is no assignment.
EMSCRIPTEN_KEEPALIVE const char* answersFile(const char* name, int length,
                                             int byMoves) {
  return reply(sessionTutor().answersFile(
      {name, static_cast<std::size_t>(length)}, byMoves != 0));
}

// The grade of an answers file's text, as unionfind-draw --grade gives it:
// "RIGHT\tANSWERED\tTOTAL", or "" for a text it refuses.
EMSCRIPTEN_KEEPALIVE const char* gradeAnswersText(const char* text) {
  std::string problem;
  const std::optional<Grade> graded = gradeAnswers(text, problem);
  return reply(graded ? std::to_string(graded->right) + "\t" +
                            std::to_string(graded->answered) + "\t" +
                            std::to_string(graded->total)
                      : "");
}

// The input of the assignment of the numbers as the address gives them,
// "seed<TAB>nodes<TAB>turns<TAB>version" (the version empty for 1), length
// bytes (a NUL in them is refused as any other character but a digit); or
// "", with why in assignmentNote(). Its line for the answers file is then in
// assignedLine(), and what the page says of it in assignmentAbout().
EMSCRIPTEN_KEEPALIVE const char* assignment(const char* numbers, int length) {
  std::vector<std::string_view> given;
  for (std::string_view rest(numbers, static_cast<std::size_t>(length));;) {
    const auto tab = rest.find('\t');
    given.push_back(rest.substr(0, tab));
    if (tab == std::string_view::npos) break;
    rest.remove_prefix(tab + 1);
  }
  std::optional<Assignment> assigned;
  if (given.size() != 4) {
    web.assignmentNote =
        "An assignment needs a seed, a node count and a turn count.";
  } else {
    assigned = readAssignment(given[0], given[1], given[2], given[3],
                              web.assignmentNote);
  }
  sessionTutor().assign(assigned);
  return reply(assigned ? assignedInput(*assigned) : "");
}
EMSCRIPTEN_KEEPALIVE const char* assignmentNote() {
  return web.assignmentNote.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* assignedLine() {
  const std::optional<Assignment>& assigned = sessionTutor().assignment();
  return reply(assigned ? assignmentLine(*assigned) : "");
}
EMSCRIPTEN_KEEPALIVE const char* assignmentAbout() {
  const std::optional<Assignment>& assigned = sessionTutor().assignment();
  const std::string about = assigned ? assignmentCoverage(*assigned) : "";
  return reply(about + (about.empty() ? "" : " ") +
               std::string(kAnswersCanBeEdited));
}
// The limits of an assignment, for the page's help.
EMSCRIPTEN_KEEPALIVE const char* assignmentLimits() {
  static const std::string limits =
      "N from " + std::to_string(kMinAssignedNodes) + " to " +
      std::to_string(kMaxAssignedNodes) + " and K from " +
      std::to_string(kMinAssignedTurns) + " to " +
      std::to_string(kMaxAssignedTurns);
  return limits.c_str();
}

// The current session's first turns pairs under the other rules.
EMSCRIPTEN_KEEPALIVE const char* drawnVariants(int turns) {
  return web.lesson.variants(static_cast<std::size_t>(std::max(0, turns)))
      .c_str();
}

// The lesson page of a whole transcript, for the learner to save; "" where
// there is none, and then lessonProblem() says why.
EMSCRIPTEN_KEEPALIVE const char* lessonPage(const char* bytes, int length) {
  // The page before, and any other reply, gives its memory back first.
  web.lessonProblem.clear();
  std::string().swap(web.reply);
  try {
    return reply(lessonPageOf({bytes, static_cast<std::size_t>(length)},
                              web.lessonProblem));
  } catch (const std::bad_alloc&) {
    web.lessonProblem =
        "its page does not fit in this page's memory; save the transcript and "
        "run unionfind-draw --html on it";
    return reply("");
  }
}
EMSCRIPTEN_KEEPALIVE const char* lessonProblem() {
  return web.lessonProblem.c_str();
}

// The input of a random session of nodes nodes, from seed.
EMSCRIPTEN_KEEPALIVE const char* randomSession(int nodes, unsigned seed) {
  return reply(randomSessionInput(nodes, seed));
}

// Whether the page refuses a node count from 0 to 2147483647: one whose
// turns would print more than the page holds. Other counts go to the
// dialogue, which answers them as the console does.
EMSCRIPTEN_KEEPALIVE int countRefused(int count) {
  return count >= 0 &&
         turnBytes(static_cast<std::uint64_t>(count)) > kMaxTurnBytes;
}

// The page's limits, which its text shows.
EMSCRIPTEN_KEEPALIVE int drawnNodesLimit() { return kMaxDrawnNodes; }
EMSCRIPTEN_KEEPALIVE int turnMiBLimit() {
  return static_cast<int>(kMaxTurnBytes >> 20);
}
EMSCRIPTEN_KEEPALIVE int largestRunnableCount() {
  std::uint64_t low = 0, high = INT_MAX;  // turnBytes(low) fits
  while (low < high) {
    const std::uint64_t middle = (low + high + 1) / 2;
    if (turnBytes(middle) <= kMaxTurnBytes) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return static_cast<int>(low);
}
EMSCRIPTEN_KEEPALIVE int memoryMiBLimit() { return UNIONFIND_WEB_MEMORY_MIB; }
EMSCRIPTEN_KEEPALIVE int savedTranscriptMiBLimit() {
  return static_cast<int>(kMaxSavedTranscriptBytes >> 20);
}

EMSCRIPTEN_KEEPALIVE const char* pageLayoutSizes() {
  return PageWriter::layoutSizes();
}
EMSCRIPTEN_KEEPALIVE const char* pageDefinitions() {
  return PageWriter::definitions();
}
EMSCRIPTEN_KEEPALIVE const char* pageStage() {
  static const std::string stage = PageWriter::stage(true);
  return stage.c_str();
}
}
