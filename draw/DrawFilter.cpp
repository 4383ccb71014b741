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

int runFilter(const DrawOptions& options, ChunkReader& in, Output& out) {
  std::optional<SessionDrawer> made;
  try {
    made.emplace(options, in.name());
  } catch (const std::bad_alloc&) {
    std::cerr << "unionfind-draw: out of memory; the input passes through "
                 "undrawn\n";
    return out.copyRest(in.fd(), in.name()) ? 0 : 1;
  }
  SessionDrawer& drawer = *made;
  for (std::string_view chunk; !(chunk = in.next()).empty();) {
    if (drawer.stopped()) {
      out.write(chunk);
      if (!out.copyRest(in.fd(), in.name())) return 1;
      break;
    }
    // Each drawing goes right after the line it belongs to; the rest of the
    // chunk, a prompt waiting for its answer included, goes out at once.
    std::size_t written = 0, start = 0;
    for (std::size_t newline;
         (newline = chunk.find('\n', start)) != std::string_view::npos;) {
      const std::string_view line = chunk.substr(start, newline - start);
      start = newline + 1;
      try {
        drawer.addToLine(line);
        if (!drawer.endLine()) continue;
        out.write(chunk.substr(written, start - written));
        written = start;
        drawer.drawText(out);
      } catch (const std::bad_alloc&) {
        drawer.giveUp();  // what is not yet written still goes out below
      }
      if (out.failed()) return 1;
    }
    try {
      drawer.addToLine(chunk.substr(start));
    } catch (const std::bad_alloc&) {
      drawer.giveUp();
    }
    out.write(chunk.substr(written));
    if (out.failed()) return 1;
  }
  if (in.failed()) return 1;
  // A last line without a newline still counts; its drawing starts a line.
  if (!drawer.lineIsEmpty()) {
    try {
      if (drawer.endLine()) {
        out.write("\n");
        drawer.drawText(out);
      }
    } catch (const std::bad_alloc&) {
      drawer.giveUp();
    }
  }
  if (out.failed()) return 1;
  return drawer.failed() ? 1 : 0;
}

// An unnamed file for the body of a page, which is written before its head.
int scratchFile() {
  const char* folder = getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && *folder != '\0'
                                     ? folder
                                     : "/tmp") +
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

int writePage(const DrawOptions& options, ChunkReader& in, int bodyFd,
              Output& out) {
  Output body(bodyFd, "the temporary file of the page");
  SessionDrawer drawer(options, in.name());
  try {
    for (std::string_view chunk;
         !drawer.stopped() && !body.failed() && !(chunk = in.next()).empty();) {
      for (std::size_t newline;
           (newline = chunk.find('\n')) != std::string_view::npos;) {
        drawer.addToLine(chunk.substr(0, newline));
        drawer.endLine(&body);
        chunk.remove_prefix(newline + 1);
      }
      drawer.addToLine(chunk);
    }
    if (in.failed()) return 1;
    if (!drawer.lineIsEmpty()) drawer.endLine(&body);
    drawer.endPage(body);
  } catch (const std::bad_alloc&) {
    report(in.name() + ": out of memory; no page is written");
    return 1;
  }
  if (body.failed() || drawer.stopped()) return 1;
  if (drawer.page().pictures() == 0) {
    report(in.name() + ": no listing to draw; is it a unionfind session?");
    return 1;
  }
  out.write(drawer.page().head());
  if (lseek(bodyFd, 0, SEEK_SET) != 0) {
    report("cannot read back the page", errno);
    return 1;
  }
  if (!out.copyRest(bodyFd, "the page")) return 1;
  out.write(PageWriter::foot());
  return out.commit() ? 0 : 1;
}

int runPage(const DrawOptions& options, ChunkReader& in, Output& out) {
  const int bodyFd = scratchFile();
  if (bodyFd < 0) return 1;
  const int status = writePage(options, in, bodyFd, out);
  close(bodyFd);
  return status;
}

}  // namespace

int runDraw(const DrawOptions& options, int input, const std::string& inputName,
            Output& output) {
  ChunkReader in(input, inputName);
  if (options.html) return runPage(options, in, output);
  const int status = runFilter(options, in, output);
  // A transcript that contradicts itself still went through whole; a failed
  // read or write leaves the file as it was.
  if (in.failed() || output.failed()) return 1;
  return output.commit() ? status : 1;
}
