// SPDX-License-Identifier: MIT
#include "Practice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "Grading.h"
#include "Messages.h"
#include "Output.h"
#include "Report.h"

namespace {

// The text of the answers file open as fd, or "" with its problem.
std::string readText(int fd, std::string& problem) {
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = std::string("cannot read it: ") + std::strerror(errno);
      return "";
    }
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kMaxAnswersBytes) {
      problem = "it is larger than " + std::to_string(kMaxAnswersBytes >> 10) +
                " KiB, which no answers file is";
      return "";
    }
  }
}

// The answers file at path, graded, or its problem; status gets what it is
// where it could be opened.
GradedFile gradeFile(const char* path, struct stat& status) {
  GradedFile file{path, std::nullopt, "", false};
  // Not blocking, so that a FIFO named here cannot hold the grading up; an
  // answers file is a regular file.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    file.problem = std::string("cannot open it: ") + std::strerror(errno);
    return file;
  }
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    file.problem = "it is not a regular file";
    return file;
  }
  const std::string text = readText(fd, file.problem);
  close(fd);
  if (file.problem.empty()) file.grade = gradeAnswers(text, file.problem);
  return file;
}

bool isSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes text to path as -o writes, or to standard output where path is
// empty; returns the exit status.
int writeOut(const std::string& text, const std::string& path) {
  Output output;
  if (!path.empty() && !output.open(path)) return 1;
  output.write(text);
  return output.commit() ? 0 : 1;
}

}  // namespace

std::string assignmentSheet(const Assignment& assignment, bool byMoves) {
  const std::string coverage = assignmentCoverage(assignment);
  return "Link: unionfind.html#" + assignmentFragment(assignment, byMoves) +
         "\n(the web edition's address, then that fragment" +
         (byMoves ? "; done by moves, in its do-it-yourself mode" : "") +
         ")\n" + (coverage.empty() ? "" : coverage + "\n") +
         (byMoves ? "\nMove key (each turn's moves as an answers file saves "
                    "them):\n" +
                        moveKey(assignment)
                  : "\nAnswer key:\n" + answerKey(assignment));
}

int printSheet(const Assignment& assignment, bool byMoves,
               const std::string& outputPath) {
  return writeOut(assignmentSheet(assignment, byMoves), outputPath);
}

int gradeFiles(const GradingRequest& request) {
  // The grades never replace an answers file named with them.
  struct stat output {};
  const bool outputIsFile = !request.outputPath.empty() &&
                            stat(request.outputPath.c_str(), &output) == 0 &&
                            S_ISREG(output.st_mode);
  std::vector<GradedFile> files;
  int status = 0;
  for (const char* path : request.paths) {
    struct stat read {};
    files.push_back(gradeFile(path, read));
    const GradedFile& file = files.back();
    if (outputIsFile && S_ISREG(read.st_mode) && isSameFile(read, output)) {
      report("cannot write to " + quote(request.outputPath) +
             ": it is one of the files to grade");
      return 1;
    }
    if (!file.grade) report(quote(path) + ": " + file.problem);
    if (!file.grade || !file.grade->claimMatches()) status = 1;
  }
  if (markOtherAssignments(files, request.set, request.byMoves) > 0 &&
      (request.set || request.byMoves))
    status = 1;
  const std::string text = request.csv ? gradeCsv(files) : gradeTable(files);
  const int written = writeOut(text, request.outputPath);
  return written != 0 ? written : status;
}
