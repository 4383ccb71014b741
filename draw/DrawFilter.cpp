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
#include "Report.h"

namespace {

// An unnamed file for the body of a page, which is written before its head.
int scratchFile() {
  const char* folder = getenv("TMPDIR");
  std::string name =
      std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
      "/unionfind-draw.XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    report("cannot make a temporary file in " + name.substr(0, name.rfind('/')),
           errno);
    return -1;
  }
  unlink(name.c_str());
  return fd;
}

// Reads the whole transcript. Text goes out as it arrives: each drawing
// right after the line it belongs to, and the rest of a chunk, a prompt
// waiting for its answer included, at once. The page is spooled. A text
// output that fails beside a page ends the text alone: the page, the main
// output, is still made. Returns false after a failed read, or a failed
// write of the text when there is no page.
bool readTranscript(SessionDrawer& drawer, ChunkReader& in, Output* text,
                    PageSpool* spool) {
  auto safely = [&](auto step) {
    try {
      step();
    } catch (const std::bad_alloc&) {
      drawer.giveUp();  // what is not yet written still goes out
    }
  };
  // Whether reading goes on after a failed write of the text.
  auto textFailed = [&] {
    if (text == nullptr || !text->failed()) return false;
    text = nullptr;
    return spool == nullptr;
  };
  for (std::string_view chunk; !(chunk = in.next()).empty();) {
    if (drawer.stopped()) {
      if (text == nullptr) continue;  // a page that failed: read to the end
      text->write(chunk);
      return text->copyRest(in.fd(), in.name());
    }
    std::size_t written = 0, start = 0;
    for (std::size_t newline;
         (newline = chunk.find('\n', start)) != std::string_view::npos;) {
      const std::string_view line = chunk.substr(start, newline - start);
      start = newline + 1;
      safely([&] {
        drawer.addToLine(line);
        if (!drawer.endLine(spool) || text == nullptr) return;
        text->write(chunk.substr(written, start - written));
        written = start;
        drawer.writeDrawing(*text);
      });
      if (textFailed()) return false;
    }
    safely([&] { drawer.addToLine(chunk.substr(start)); });
    if (text != nullptr) {
      text->write(chunk.substr(written));
      if (textFailed()) return false;
    }
  }
  if (in.failed()) return false;
  // A last line without a newline still counts; its drawing starts a line.
  if (!drawer.lineIsEmpty()) {
    safely([&] {
      if (drawer.endLine(spool) && text != nullptr) {
        text->write("\n");
        drawer.writeDrawing(*text);
      }
    });
  }
  if (spool != nullptr) safely([&] { drawer.endPage(*spool); });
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
bool writePage(const SessionDrawer& drawer, const std::string& inputName,
               int contentsFd, int bodyFd, Output& page) {
  if (drawer.page().pictures() == 0) {
    report(inputName + ": no listing to draw; is it a unionfind session?");
    return false;
  }
  page.write(drawer.page().head());
  if (!copySpooled(contentsFd, page)) return false;
  page.write(PageWriter::contentsEnd());
  if (!copySpooled(bodyFd, page)) return false;
  page.write(PageWriter::foot());
  return page.commit();
}

}  // namespace

int runDraw(const DrawOptions& options, int input, const std::string& inputName,
            Output* text, Output* page) {
  ChunkReader in(input, inputName);
  std::optional<SessionDrawer> drawer;
  try {
    drawer.emplace(options, inputName);
  } catch (const std::bad_alloc&) {
    std::cerr << kMessagePrefix
              << "out of memory; the input passes through undrawn\n";
    if (text != nullptr && text->copyRest(in.fd(), in.name())) text->commit();
    return 1;  // the drawings were promised
  }
  int bodyFd = -1, contentsFd = -1;
  std::optional<Output> body, contents;
  std::optional<PageSpool> spool;
  if (page != nullptr) {
    if ((bodyFd = scratchFile()) < 0 || (contentsFd = scratchFile()) < 0)
      return 1;
    body.emplace(bodyFd, "the temporary file of the page");
    contents.emplace(contentsFd, "the temporary file of the page");
    spool.emplace(PageSpool{*body, *contents});
  }
  const bool read =
      readTranscript(*drawer, in, text, spool ? &*spool : nullptr);
  // A transcript that contradicts itself still went through whole; a failed
  // read or write leaves a file as it was.
  bool ok = read && !drawer->failed();
  if (text != nullptr && (text->failed() || (read && !text->commit())))
    ok = false;
  if (page != nullptr) {
    const bool drawn = read && !drawer->stopped() && !body->failed() &&
                       !contents->failed() &&
                       writePage(*drawer, inputName, contentsFd, bodyFd, *page);
    ok = ok && drawn;
    close(bodyFd);
    close(contentsFd);
  }
  return ok ? 0 : 1;
}
