// SPDX-License-Identifier: MIT
#include "Output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "DescriptorWriting.h"
#include "Messages.h"
#include "Report.h"
#include "Waiting.h"

namespace {

// The mode a new file gets: 0666 less the umask, which can only be read by
// setting it.
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The temporary file being written, for a signal that ends the program to
// remove: Ctrl-C during a recording, or a reader that goes away, must leave
// no stray file.
char pendingTemporary[PATH_MAX];
volatile sig_atomic_t hasPendingTemporary = 0;

void removeTemporaryAndDie(int signal) {
  if (hasPendingTemporary) unlink(pendingTemporary);
  std::signal(signal, SIG_DFL);
  raise(signal);  // delivered once the handler returns
}

// Every signal whose default action ends the process, but SIGKILL and
// SIGSTOP, which cannot be caught, and SIGXFSZ, which the program ignores.
void catchFatalSignals(void (*handler)(int)) {
  static constexpr int kFatal[] = {
      SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
      SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
      SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
  auto take = [handler](int signal) {
    struct sigaction action {
    }, old{};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
      return;  // ignored as the caller asked
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  };
  for (int signal : kFatal) take(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) take(signal);
}

void removeOnSignals(const std::string& temporary) {
  const std::size_t length =
      temporary.copy(pendingTemporary, sizeof pendingTemporary - 1);
  pendingTemporary[length] = '\0';
  hasPendingTemporary = 1;
  catchFatalSignals(removeTemporaryAndDie);
}

// The descriptor that path names as /dev/fd/N or /proc/self/fd/N do, or -1.
int namedDescriptor(const std::string& path) {
  for (const std::string_view folder :
       {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
    if (!path.starts_with(folder)) continue;
    const std::string_view number =
        std::string_view(path).substr(folder.size());
    int fd = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), fd);
    if (error == std::errc() && end == number.data() + number.size() &&
        !number.empty())
      return fd;
  }
  return -1;
}

// Where path leads: the name that its symbolic links end at, which need
// not exist yet (a link to a file still to be made is kept, and the file
// made), or the open descriptor it names, such as /dev/stdout's.
struct Destination {
  std::string name;
  int descriptor = -1;
};
Destination destinationOf(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    if (const int fd = namedDescriptor(path); fd >= 0) return {path, fd};
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || length == sizeof target) return {path};
    std::string next(target, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (next[0] != '/' && slash != std::string::npos)
      next = path.substr(0, slash + 1) + next;
    path = std::move(next);
  }
  return {path};
}

// Whether renaming over the existing file in folder would be refused: a
// folder with the sticky bit, such as /tmp, lets only the owner of a file,
// of the folder, or a privileged user, replace it.
bool replacingIsRefused(const std::string& folder, const struct stat& file) {
  struct stat status;
  if (stat(folder.c_str(), &status) != 0 || (status.st_mode & S_ISVTX) == 0)
    return false;
  const uid_t user = geteuid();
  return user != 0 && user != file.st_uid && user != status.st_uid;
}

void forgetTemporary(std::string& temporary) {
  hasPendingTemporary = 0;
  temporary.clear();
}

}  // namespace

Output::~Output() {
  if (ownsFd_) close(fd_);
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    forgetTemporary(temporary_);
  }
}

int Output::descriptorNamedBy(const std::string& path) {
  return destinationOf(path).descriptor;
}

bool Output::open(const std::string& path) {
  name_ = quote(path);
  const Destination destination = destinationOf(path);
  if (destination.descriptor >= 0) {
    // Written in place, through the descriptor's own opening: where it was
    // opened for appending, what it holds is kept and the output appended.
    fd_ = fcntl(destination.descriptor, F_DUPFD_CLOEXEC, 3);
    const int mode = fd_ < 0 ? -1 : fcntl(fd_, F_GETFL);
    if (mode < 0 || (mode & O_ACCMODE) == O_RDONLY) {
      report("cannot write to " + name_, mode < 0 ? errno : EBADF);
      return false;
    }
    ownsFd_ = true;
    return true;
  }
  target_ = destination.name;
  struct stat existing;
  if (lstat(target_.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
    report("cannot write to " + name_, ELOOP);  // links that never end
    return false;
  }
  const bool exists = stat(target_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) {
      report("cannot open " + name_, errno);
      return false;
    }
    ownsFd_ = true;
    return true;
  }
  // Replacing needs only the folder's permission; the file's own is kept
  // too, as the shell keeps it.
  if (exists && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    report("cannot write to " + name_, errno);
    return false;
  }
  const std::size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                          : target_.substr(0, slash);
  // Found out now, not once the whole session has been recorded.
  if (exists && replacingIsRefused(folder, existing)) {
    report("cannot replace " + name_, EPERM);
    return false;
  }
  // A short name of its own, so that any name the folder takes can be
  // replaced.
  std::string temporary =
      (slash == std::string::npos ? std::string()
                                  : target_.substr(0, slash + 1)) +
      ".unionfind-draw.XXXXXX";
  fd_ = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd_ < 0) {
    report("cannot write in " + quote(folder), errno);
    return false;
  }
  ownsFd_ = true;
  temporary_ = temporary;
  removeOnSignals(temporary_);
  if (exists) {
    // The owner and group where the process may set them: a user may give a
    // file a group of theirs, only root another owner.
    if (fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
      [[maybe_unused]] const int groupOnly =
          fchown(fd_, static_cast<uid_t>(-1), existing.st_gid);
    }
    fchmod(fd_, existing.st_mode & 07777);  // after chown, which may clear bits
  } else {
    fchmod(fd_, newFileMode());
  }
  return true;
}

void Output::fail(int error) {
  if (failed_) return;
  failed_ = true;
  failure_ = error;
  if (reports_) report("cannot write to " + name_, error);
}

void Output::write(std::string_view text) {
  if (!failed_ && !writeAll(fd_, text.data(), text.size())) fail(errno);
}

bool Output::copyRest(int input, const std::string& inputName) {
  if (failed_) return false;
  constexpr std::size_t kStep = std::size_t{1} << 20;
  // The kernel moves the bytes: splice when either side is a pipe, sendfile
  // from a file. Either refuses (EINVAL) what it cannot do, and a side that
  // would block is left to the loop below, which waits for it.
  for (bool splicing = true;;) {
    const ssize_t moved =
        splicing ? splice(input, nullptr, fd_, nullptr, kStep, SPLICE_F_MORE)
                 : sendfile(fd_, input, nullptr, kStep);
    if (moved == 0) return true;
    if (moved > 0 || errno == EINTR) continue;
    if (errno == EAGAIN) break;
    if (errno != EINVAL && errno != ENOSYS) {
      // Neither call says which side failed; the output, which may be a full
      // disk or a closed pipe, is by far the likelier.
      fail(errno);
      return false;
    }
    if (!splicing) break;
    splicing = false;
  }
  static char buffer[std::size_t{1} << 17];  // works when memory has run out
  for (;;) {
    const ssize_t got = read(input, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (waitAndRetry(input, POLLIN, errno)) continue;
      report("cannot read " + inputName, errno);
      return false;
    }
    write({buffer, static_cast<std::size_t>(got)});
    if (failed_) return false;
  }
}

bool Output::commit() {
  if (failed_) return false;
  if (!ownsFd_) return true;
  const int fd = fd_;
  ownsFd_ = false;
  if (close(fd) != 0) {
    fail(errno);
    return false;
  }
  if (temporary_.empty()) return true;
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    report("cannot replace " + name_, errno);
    return false;
  }
  forgetTemporary(temporary_);
  return true;
}
