#include "DrawFilter.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

#include "HtmlPage.h"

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

// Opens outputPath for writing, or gives standard output when it is empty;
// returns -1 after reporting a failure.
int openOutput(const std::string& outputPath) {
  if (outputPath.empty()) return STDOUT_FILENO;
  const int output =
      open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (output < 0) report("cannot open " + outputPath + ": " + reason());
  return output;
}

int writeFailed(const std::string& outputPath) {
  report("cannot write to " +
         (outputPath.empty() ? std::string("standard output") : outputPath) +
         ": " + reason());
  return 1;
}

// Closes a file opened by openOutput, where a late write error can still
// show; returns status, or 1 after reporting that error.
int closeOutput(int output, const std::string& outputPath, int status) {
  if (output == STDOUT_FILENO || close(output) == 0 || status != 0)
    return status;
  return writeFailed(outputPath);
}

// The transcript in chunks as they arrive.
class ChunkReader {
 public:
  ChunkReader(int fd, const std::string& name) : fd_(fd), name_(name) {
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // a file is read once
  }

  // Returns the next chunk, or an empty one at the end of input or after a
  // failed read, which it reports.
  std::string_view next() {
    for (;;) {
      const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
      if (got >= 0) return {buffer_.data(), static_cast<std::size_t>(got)};
      if (errno == EINTR) continue;
      report("cannot read " + name_ + ": " + reason());
      failed_ = true;
      return {};
    }
  }
  bool failed() const { return failed_; }
  int fd() const { return fd_; }

 private:
  int fd_;
  const std::string& name_;
  std::vector<char> buffer_ = std::vector<char>(std::size_t{1} << 17);
  bool failed_ = false;
};

// Copies the rest of the input to output without passing the bytes through
// this process where the kernel can: by splice when either side is a pipe,
// by sendfile from a file, otherwise chunk by chunk. Returns the exit status,
// having reported a failure.
int copyRest(ChunkReader& in, int output, const std::string& outputPath) {
  constexpr std::size_t kStep = std::size_t{1} << 20;
  for (bool splicing = true;;) {
    const ssize_t moved = splicing ? splice(in.fd(), nullptr, output, nullptr,
                                            kStep, SPLICE_F_MORE)
                                   : sendfile(output, in.fd(), nullptr, kStep);
    if (moved == 0) return 0;
    if (moved > 0 || errno == EINTR) continue;
    if (errno != EINVAL && errno != ENOSYS) {
      // Neither call says which side failed; the output, which may be a
      // full disk or a closed pipe, is by far the likelier.
      return writeFailed(outputPath);
    }
    if (!splicing) break;
    splicing = false;
  }
  for (std::string_view chunk; !(chunk = in.next()).empty();) {
    if (!writeAll(output, chunk)) return writeFailed(outputPath);
  }
  return in.failed() ? 1 : 0;
}

int runFilter(const DrawOptions& options, ChunkReader& in,
              const std::string& inputName, int output,
              const std::string& outputPath) {
  SessionDrawer drawer(options, inputName);
  for (std::string_view chunk; !(chunk = in.next()).empty();) {
    if (drawer.stopped()) {
      if (!writeAll(output, chunk)) return writeFailed(outputPath);
      if (copyRest(in, output, outputPath) != 0) return 1;
      break;
    }
    // Each drawing goes right after the line it belongs to; the rest of the
    // chunk, a prompt waiting for its answer included, goes out at once.
    std::size_t written = 0, start = 0;
    for (std::size_t newline;
         (newline = chunk.find('\n', start)) != std::string_view::npos;) {
      drawer.addToLine(chunk.substr(start, newline - start));
      const std::string drawing = drawer.endLine();
      start = newline + 1;
      if (!drawing.empty()) {
        if (!writeAll(output, chunk.substr(written, start - written)) ||
            !writeAll(output, drawing))
          return writeFailed(outputPath);
        written = start;
      }
    }
    drawer.addToLine(chunk.substr(start));
    if (!writeAll(output, chunk.substr(written)))
      return writeFailed(outputPath);
  }
  if (in.failed()) return 1;
  // A last line without a newline still counts; its drawing starts a line.
  if (!drawer.lineIsEmpty()) {
    const std::string drawing = drawer.endLine();
    if (!drawing.empty() && !writeAll(output, "\n" + drawing))
      return writeFailed(outputPath);
  }
  return drawer.failed() ? 1 : 0;
}

int runPage(const DrawOptions& options, ChunkReader& in,
            const std::string& inputName, const std::string& outputPath) {
  SessionDrawer drawer(options, inputName);
  for (std::string_view chunk;
       !drawer.stopped() && !(chunk = in.next()).empty();) {
    for (std::size_t newline;
         (newline = chunk.find('\n')) != std::string_view::npos;) {
      drawer.addToLine(chunk.substr(0, newline));
      drawer.endLine();
      chunk.remove_prefix(newline + 1);
    }
    drawer.addToLine(chunk);
  }
  if (in.failed()) return 1;
  if (!drawer.lineIsEmpty()) drawer.endLine();
  if (drawer.stopped()) return 1;
  const auto& pictures = drawer.pictures();
  if (pictures.empty() || pictures.front().isFinal) {
    report(inputName + ": no listing to draw; is it a unionfind session?");
    return 1;
  }
  const std::string page = renderPage(pictures, drawer.nodes());
  // The file is created only now, so that a failed run leaves no page.
  const int output = openOutput(outputPath);
  if (output < 0) return 1;
  return writeAll(output, page) ? closeOutput(output, outputPath, 0)
                                : writeFailed(outputPath);
}

}  // namespace

int runDraw(const DrawOptions& options, int input, const std::string& inputName,
            const std::string& outputPath) {
  ChunkReader in(input, inputName);
  if (options.html) return runPage(options, in, inputName, outputPath);
  const int output = openOutput(outputPath);
  if (output < 0) return 1;
  return closeOutput(output, outputPath,
                     runFilter(options, in, inputName, output, outputPath));
}
