// SPDX-License-Identifier: MIT
#include "Package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "Messages.h"
#include "Output.h"
#include "Report.h"

namespace {

// The web edition's page is under 2 MiB; a file many times that is not it.
constexpr std::size_t kMaxPageBytes = 64 << 20;

// The page installed with this program: share/unionfind beside its bin
// folder, or, run from the build, the web edition's build beside it.
std::string installedPage() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "unionfind.html";
  std::string folder(self, static_cast<std::size_t>(length));
  folder.erase(folder.rfind('/') + 1);
  for (const char* candidate :
       {"../share/unionfind/unionfind.html", "../web/unionfind.html"}) {
    const std::string path = folder + candidate;
    if (access(path.c_str(), R_OK) == 0) return path;
  }
  return folder + "../share/unionfind/unionfind.html";
}

// The bytes of the regular file at path; false after reporting why not.
bool readPage(const std::string& path, std::string& page) {
  const int fd =
      open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    report("cannot open the web edition's page " + quote(path) +
               " (make web builds it; --page names another)",
           errno);
    return false;
  }
  struct stat status;
  bool good = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
              static_cast<std::size_t>(status.st_size) <= kMaxPageBytes;
  char buffer[65536];
  for (ssize_t got; good && (got = read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    good =
        got > 0 && page.size() + static_cast<std::size_t>(got) <= kMaxPageBytes;
    if (good) page.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  if (!good)
    report("cannot read " + quote(path) + ": it is not the web edition's page");
  return good;
}

}  // namespace

int writePackage(const ScormPackageOptions& options,
                 const std::string& outputPath, std::string pagePath) {
  if (pagePath.empty()) pagePath = installedPage();
  std::string page, problem;
  if (!readPage(pagePath, page)) return 1;
  const std::optional<std::string> package =
      scormPackage(options, page, problem);
  if (!package) {
    report("cannot package " + quote(pagePath) + ": " + problem);
    return 1;
  }
  Output file;
  if (!file.open(outputPath)) return 1;
  file.write(*package);
  return !file.failed() && file.commit() ? 0 : 1;
}
