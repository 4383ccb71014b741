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
#include "Report.h"

namespace {

// The answers file at path, or its problem.
GradedFile readAnswers(const char* path) {
  GradedFile file{path, std::nullopt, ""};
  // Not blocking, so that a FIFO named here cannot hold the grading up; an
  // answers file is a regular file.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    file.problem = std::string("cannot open it: ") + std::strerror(errno);
    return file;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    file.problem = "it is not a regular file";
    return file;
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.problem = std::string("cannot read it: ") + std::strerror(errno);
      break;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kMaxAnswersBytes) {
      file.problem = "it is larger than " +
                     std::to_string(kMaxAnswersBytes >> 10) +
                     " KiB, which no answers file is";
      break;
    }
  }
  close(fd);
  if (file.problem.empty()) file.grade = gradeAnswers(text, file.problem);
  return file;
}

}  // namespace

std::string assignmentSheet(const Assignment& assignment) {
  const std::string coverage = assignmentCoverage(assignment);
  return "Link: unionfind.html#" + assignmentFragment(assignment) +
         "\n(the web edition's address, then that fragment)\n" +
         (coverage.empty() ? "" : coverage + "\n") + "\nAnswer key:\n" +
         answerKey(assignment);
}

Grading gradeFiles(const std::vector<const char*>& paths, bool csv) {
  std::vector<GradedFile> files;
  Grading grading;
  for (const char* path : paths) {
    files.push_back(readAnswers(path));
    const GradedFile& file = files.back();
    if (!file.grade) {
      report(quote(path) + ": " + file.problem);
      grading.status = 1;
    } else if (!file.grade->claimMatches()) {
      grading.status = 1;
    }
  }
  grading.text = csv ? gradeCsv(files) : gradeTable(files);
  return grading;
}
