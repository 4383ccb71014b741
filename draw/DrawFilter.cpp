#include "DrawFilter.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

#include "HtmlPage.h"
#include "SessionParser.h"
#include "TextDrawing.h"
#include "Transcript.h"

namespace {

void report(const std::string& message) {
  std::cerr << "unionfind-draw: " << message << '\n';
}

std::string reason() { return std::strerror(errno); }

// Writes all of text to fd; false after a failed write.
bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = write(fd, text.data(), text.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

std::string groupsText(int groups) {
  return std::to_string(groups) + (groups == 1 ? " group" : " groups");
}

// Splits input into lines for the parser. Lines longer than any listing of
// maxNodes nodes can be are kept only in part: they are nothing to draw.
class LineSplitter {
 public:
  explicit LineSplitter(int maxNodes)
      : limit_(1024 + 24 * static_cast<std::size_t>(maxNodes)) {}

  // Adds bytes that end no line.
  void add(std::string_view bytes) {
    const std::size_t room = limit_ - std::min(limit_, line_.size());
    if (bytes.size() > room) overlong_ = true;
    line_.append(bytes.substr(0, room));
  }
  std::string_view line() const { return line_; }
  bool overlong() const { return overlong_; }
  bool empty() const { return line_.empty() && !overlong_; }
  void clear() {
    line_.clear();
    overlong_ = false;
  }

 private:
  std::size_t limit_;
  std::string line_;
  bool overlong_ = false;
};

class Drawer {
 public:
  Drawer(const DrawOptions& options, const std::string& inputName)
      : options_(options), inputName_(inputName), parser_(options.maxNodes),
        lines_(options.maxNodes) {}

  // Reads one complete line; returns a text drawing to add after it, if any.
  // Only a page keeps the pictures: a filter may run for ever.
  std::string readLine() {
    if (stopped_) return {};
    SessionParser::Event event;
    if (lines_.overlong() &&
        lines_.line().find(transcript::kParentsHeading) != std::string::npos &&
        parser_.nodes() < 0) {
      event = SessionParser::kTooLarge;
    } else {
      event = parser_.readLine(lines_.line());
    }
    lines_.clear();
    switch (event) {
      case SessionParser::kTooLarge:
        report(inputName_ + ": the session has " +
               (parser_.nodes() > 0 ? std::to_string(parser_.nodes())
                                    : "more") +
               " nodes, more than --max-nodes allows (" +
               std::to_string(options_.maxNodes) + "); nothing is drawn");
        stopped_ = true;
        tooLarge_ = true;
        return {};
      case SessionParser::kError:
        report(inputName_ + ": " + parser_.error());
        stopped_ = true;
        failed_ = true;
        return {};
      case SessionParser::kListing:
        if (options_.html) {
          pictures_.push_back({parser_.forest(), parser_.changes(), false,
                               false, 0, 0, parser_.groupsLine(),
                               parser_.parentsLine()});
        }
        return drawText("turn " + std::to_string(parser_.turn()) + ": " +
                            groupsText(parser_.forest().groups()),
                        parser_.forest(), parser_.changes(), options_.colour);
      case SessionParser::kPair:
        if (!options_.html) return {};
        pictures_.back().hasPair = true;
        pictures_.back().first = parser_.pairFirst();
        pictures_.back().second = parser_.pairSecond();
        return {};
      case SessionParser::kFinal:
        if (options_.html) {
          pictures_.push_back(
              {parser_.forest(), parser_.changes(), true, false, 0, 0, {}, {}});
        }
        return drawText(
            "final forest: " + groupsText(parser_.forest().groups()),
            parser_.forest(), parser_.changes(), options_.colour);
      case SessionParser::kNothing:
        return {};
    }
    return {};
  }

  LineSplitter& lines() { return lines_; }
  bool stopped() const { return stopped_; }
  bool failed() const { return failed_; }
  bool tooLarge() const { return tooLarge_; }
  const std::vector<Picture>& pictures() const { return pictures_; }
  int nodes() const { return parser_.nodes(); }

 private:
  const DrawOptions& options_;
  const std::string& inputName_;
  SessionParser parser_;
  LineSplitter lines_;
  std::vector<Picture> pictures_;
  bool stopped_ = false;
  bool failed_ = false;
  bool tooLarge_ = false;
};

// Copies the rest of input to output: by splice when either is a pipe, so the
// bytes never pass through this process, and by read and write otherwise.
// Returns 0, or the errno of a failed read (as a negative number) or write.
int copyRest(int input, int output, char* buffer, std::size_t size) {
  for (bool splicing = true;;) {
    if (splicing) {
      const ssize_t moved = splice(input, nullptr, output, nullptr,
                                   std::size_t{1} << 20, SPLICE_F_MORE);
      if (moved > 0) continue;
      if (moved == 0) return 0;
      if (errno == EINTR) continue;
      if (errno != EINVAL && errno != ENOSYS) return errno;
      splicing = false;
    }
    const ssize_t got = read(input, buffer, size);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return -errno;
    }
    if (!writeAll(output, std::string_view(buffer, static_cast<std::size_t>(got))))
      return errno;
  }
}

int runFilter(const DrawOptions& options, int input,
              const std::string& inputName, int output,
              const std::string& outputName) {
  Drawer drawer(options, inputName);
  std::vector<char> buffer(std::size_t{1} << 17);
  auto writeFailed = [&] {
    report("cannot write to " + outputName + ": " + reason());
    return 1;
  };
  for (;;) {
    const ssize_t got = read(input, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      report("cannot read " + inputName + ": " + reason());
      return 1;
    }
    if (got == 0) break;
    const std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
    if (drawer.stopped()) {
      if (!writeAll(output, chunk)) return writeFailed();
      if (const int error = copyRest(input, output, buffer.data(), buffer.size())) {
        errno = error < 0 ? -error : error;
        if (error > 0) return writeFailed();
        report("cannot read " + inputName + ": " + reason());
        return 1;
      }
      break;
    }
    // Each drawing goes right after the line it belongs to; the rest of the
    // chunk, a prompt waiting for its answer included, goes out at once.
    std::size_t written = 0, start = 0;
    for (;;) {
      const std::size_t newline = chunk.find('\n', start);
      if (newline == std::string_view::npos) {
        drawer.lines().add(chunk.substr(start));
        break;
      }
      drawer.lines().add(chunk.substr(start, newline - start));
      const std::string drawing = drawer.readLine();
      start = newline + 1;
      if (!drawing.empty()) {
        if (!writeAll(output, chunk.substr(written, start - written)) ||
            !writeAll(output, drawing))
          return writeFailed();
        written = start;
      }
    }
    if (!writeAll(output, chunk.substr(written))) return writeFailed();
  }
  // A last line without a newline still counts; its drawing starts a line.
  if (!drawer.lines().empty()) {
    const std::string drawing = drawer.readLine();
    if (!drawing.empty() && !writeAll(output, "\n" + drawing))
      return writeFailed();
  }
  return drawer.failed() ? 1 : 0;
}

int runPage(const DrawOptions& options, int input, const std::string& inputName,
            const std::string& outputPath) {
  Drawer drawer(options, inputName);
  std::vector<char> buffer(std::size_t{1} << 17);
  for (;;) {
    const ssize_t got = read(input, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      report("cannot read " + inputName + ": " + reason());
      return 1;
    }
    if (got == 0) break;
    std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
    for (std::size_t newline; (newline = chunk.find('\n')) !=
                              std::string_view::npos;) {
      drawer.lines().add(chunk.substr(0, newline));
      drawer.readLine();
      chunk.remove_prefix(newline + 1);
    }
    drawer.lines().add(chunk);
    if (drawer.stopped()) break;
  }
  if (!drawer.stopped() && !drawer.lines().empty()) drawer.readLine();
  if (drawer.failed() || drawer.tooLarge()) return 1;
  const auto& pictures = drawer.pictures();
  if (pictures.empty() || pictures.front().isFinal) {
    report(inputName + ": no listing to draw; is it a unionfind session?");
    return 1;
  }
  const std::string page = renderPage(pictures, drawer.nodes());
  // The file is created only now, so that a failed run leaves no page.
  int output = STDOUT_FILENO;
  const std::string outputName =
      outputPath.empty() ? "standard output" : outputPath;
  if (!outputPath.empty()) {
    output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  0666);
    if (output < 0) {
      report("cannot open " + outputPath + ": " + reason());
      return 1;
    }
  }
  if (!writeAll(output, page) || (output != STDOUT_FILENO && close(output) != 0)) {
    report("cannot write to " + outputName + ": " + reason());
    return 1;
  }
  return 0;
}

}  // namespace

int runDraw(const DrawOptions& options, int input, const std::string& inputName,
            const std::string& outputPath) {
  if (options.html) return runPage(options, input, inputName, outputPath);
  int output = STDOUT_FILENO;
  if (!outputPath.empty()) {
    output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  0666);
    if (output < 0) {
      report("cannot open " + outputPath + ": " + reason());
      return 1;
    }
  }
  const int status =
      runFilter(options, input, inputName, output,
                outputPath.empty() ? "standard output" : outputPath);
  if (output != STDOUT_FILENO && close(output) != 0 && status == 0) {
    report("cannot write to " + outputPath + ": " + reason());
    return 1;
  }
  return status;
}
