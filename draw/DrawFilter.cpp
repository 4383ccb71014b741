// SPDX-License-Identifier: MIT
#include "DrawFilter.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "ChunkReader.h"
#include "LessonFurnishings.h"
#include "Messages.h"
#include "Report.h"
#include "TemporaryFolder.h"

namespace {

// An unnamed file for the body of a page, which is written before its head.
int scratchFile() {
  std::string name = temporaryFolder() + "/unionfind-draw.XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    report("cannot make a temporary file in " +
               quote(name.substr(0, name.rfind('/'))),
           errno);
    return -1;
  }
  unlink(name.c_str());
  return fd;
}

// Where the session goes once drawing has stopped, where that is a file:
// it is the user's, so it is kept.
void reportWhereTheSessionGoes(const Output* text) {
  if (text != nullptr && text->named())
    std::cerr << kMessagePrefix << "the session is written to "
              << text->name() << " all the same, undrawn from there on\n";
}

// Tells why drawing stopped, once it has, and where the rest of the
// session goes: through the text output, undrawn, or, with only a page,
// nowhere. Out of memory, the note is written without allocating.
void reportStop(const LessonBuilder& lesson, const std::string& inputName,
                const Output* text) {
  const DrawOptions& options = lesson.options();
  switch (lesson.state()) {
    case LessonBuilder::State::kDrawing:
      return;
    case LessonBuilder::State::kTooLarge:
      report(inputName + ": the session has " +
             (lesson.nodes() >= 0
                  ? std::to_string(lesson.nodes()) + " nodes, more"
                  : std::string("more nodes")) +
             " than --max-nodes allows (" + std::to_string(options.maxNodes) +
             "); nothing is drawn");
      return;
    case LessonBuilder::State::kContradiction:
      report(inputName + ": " + lesson.problem());
      break;
    case LessonBuilder::State::kPageFull:
      report(inputName + ": the page would pass " +
             std::to_string(options.maxPageBytes >> 20) +
             " MiB; --max-page-size raises the limit");
      break;
    case LessonBuilder::State::kOutOfMemory:
      std::cerr << kMessagePrefix << inputName << ": out of memory; "
                << (text != nullptr ? "the rest passes through undrawn"
                                    : "no page is written")
                << '\n';
      break;
  }
  reportWhereTheSessionGoes(text);
}

// Reads the whole transcript. Text goes out as it arrives: each drawing
// right after the line it belongs to, and the rest of a chunk, a prompt
// waiting for its answer included, at once. The page is spooled. A text
// output that fails beside a page ends the text alone: the page, the main
// output, is still made. Returns false after a failed read, or a failed
// write of the text when there is no page.
bool readTranscript(LessonBuilder& lesson, ChunkReader& in,
                    const std::string& inputName, Output* text,
                    PageSinks* page) {
  bool reported = false;
  auto safely = [&](auto step) {
    try {
      step();
    } catch (const std::bad_alloc&) {
      lesson.giveUp();  // what is not yet written still goes out
    }
    if (!lesson.drawing() && !reported) {
      reported = true;
      reportStop(lesson, inputName, text);
    }
  };
  // Whether reading ends after a failed write of the text: it goes on for
  // the page, if there is one.
  bool textEnded = false;
  auto textFailed = [&] {
    if (text != nullptr && text->failed()) {
      text = nullptr;
      textEnded = page == nullptr;
    }
    return textEnded;
  };
  for (std::string_view chunk; !(chunk = in.next()).empty();) {
    if (!lesson.drawing()) {
      if (text == nullptr) continue;  // a page that failed: read to the end
      text->write(chunk);
      return text->copyRest(in.fd(), in.name());
    }
    std::size_t written = 0;
    safely([&] {
      lesson.add(chunk, page, [&](std::size_t lineEnd) {
        if (text == nullptr) return;
        text->write(chunk.substr(written, lineEnd - written));
        written = lineEnd;
        lesson.writeDrawing(*text);
        textFailed();
      });
    });
    if (text != nullptr) text->write(chunk.substr(written));
    if (textFailed()) return false;
  }
  if (in.failed()) return false;
  // A last line without a newline still counts; its drawing starts a line.
  safely([&] {
    if (lesson.endInput(page) && text != nullptr) {
      text->write("\n");
      lesson.writeDrawing(*text);
    }
  });
  return !textFailed();
}

// A spooled part of the page, read back into it.
bool copySpooled(int fd, Output& page) {
  if (lseek(fd, 0, SEEK_SET) != 0) {
    report("cannot read back the page", errno);
    return false;
  }
  return page.copyRest(fd, "the page");
}

// The page: its head, its contents list and its body read back, its foot.
bool writePage(const LessonBuilder& lesson, const std::string& inputName,
               int contentsFd, int bodyFd, Output& page) {
  if (lesson.page().sections() == 0) {
    report(inputName + ": no listing to draw; is it a unionfind session?");
    return false;
  }
  return lesson.page().assemble(
             [&page](const std::string& text) { page.write(text); },
             [&] { return copySpooled(contentsFd, page); },
             [&] { return copySpooled(bodyFd, page); }) &&
         page.commit();
}

}  // namespace

int runDraw(const DrawOptions& options, int input, const std::string& inputName,
            Output* text, Output* page) {
  ChunkReader in(input, inputName);
  std::optional<LessonBuilder> lesson;
  try {
    // unionfind-draw's pages stand alone.
    DrawOptions standingAlone = options;
    standingAlone.furnishings = lessonFurnishings();
    lesson.emplace(standingAlone);
  } catch (const std::bad_alloc&) {
    std::cerr << kMessagePrefix << "out of memory; "
              << (text != nullptr ? "the input passes through undrawn"
                                  : "no page is written")
              << '\n';
    reportWhereTheSessionGoes(text);
    if (text != nullptr && text->copyRest(in.fd(), in.name())) text->commit();
    return 1;  // the drawings were promised
  }
  int bodyFd = -1, contentsFd = -1;
  std::optional<Output> body, contents;
  std::optional<PageSinks> spool;
  if (page != nullptr) {
    if ((bodyFd = scratchFile()) < 0 || (contentsFd = scratchFile()) < 0)
      return 1;
    // The two fail together, on a full disk: said once, below.
    body.emplace(bodyFd, "the temporary file of the page", false);
    contents.emplace(contentsFd, "the temporary file of the page", false);
    spool.emplace(PageSinks{*contents, *body});
  }
  const bool read =
      readTranscript(*lesson, in, inputName, text, spool ? &*spool : nullptr);
  // A transcript that drawing stopped on still went through whole: it is
  // the user's session, so its text is kept, though the run fails. A page
  // that stopped leaves its file as it was.
  bool ok = read && !lesson->failed();
  if (text != nullptr && (text->failed() || (read && !text->commit())))
    ok = false;
  if (page != nullptr) {
    for (const Output* spooled : {&*body, &*contents}) {
      if (!spooled->failed()) continue;
      report("cannot write to the temporary file of the page",
             spooled->failure());
      break;
    }
    const bool drawn = read && lesson->drawing() && !body->failed() &&
                       !contents->failed() &&
                       writePage(*lesson, inputName, contentsFd, bodyFd, *page);
    ok = ok && drawn;
    close(bodyFd);
    close(contentsFd);
  }
  return ok ? 0 : 1;
}
