// SPDX-License-Identifier: MIT
#include "Output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "DescriptorWriting.h"
#include "Destination.h"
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

// The temporary file being written, and its folder, for a signal that ends
// the program to remove: Ctrl-C during a recording, or a reader that goes
// away, must leave no stray file.
char pendingTemporary[NAME_MAX + 1];
volatile sig_atomic_t pendingFolder = -1;

void removeTemporaryAndDie(int signal) {
  if (pendingFolder >= 0) unlinkat(pendingFolder, pendingTemporary, 0);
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

void removeOnSignals(int folder, const std::string& temporary) {
  const std::size_t length =
      temporary.copy(pendingTemporary, sizeof pendingTemporary - 1);
  pendingTemporary[length] = '\0';
  pendingFolder = folder;
  catchFatalSignals(removeTemporaryAndDie);
}

void forgetTemporary(std::string& temporary) {
  pendingFolder = -1;
  temporary.clear();
}

// Makes a new file in folder under a name of its own, short enough for any
// name the folder takes, as mkostemp does beside a path. Returns its
// descriptor, or -1 with errno.
int makeTemporary(int folder, std::string& name) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr int kTries = 100;
  for (int tries = 0; tries < kTries; ++tries) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != sizeof random) return -1;
    name = ".unionfind-draw.";
    for (const unsigned char byte : random)
      name += kLetters[byte % (sizeof kLetters - 1)];
    const int fd =
        openat(folder, name.c_str(),
               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

Output::~Output() {
  if (ownsFd_) close(fd_);
  if (!temporary_.empty()) {
    unlinkat(folder_, temporary_.c_str(), 0);
    forgetTemporary(temporary_);
  }
  if (folder_ >= 0) close(folder_);
}

bool Output::open(const std::string& path) {
  name_ = quote(path);
  named_ = true;
  Destination destination;
  std::string message;
  int error = 0;
  if (!findDestination(path, destination, message, error)) {
    report(message, error);
    return false;
  }
  if (destination.descriptor >= 0) return writeThrough(destination.descriptor);
  if (destination.direct >= 0) {
    fd_ = std::exchange(destination.direct, -1);
    ownsFd_ = true;
    return true;
  }
  return startTemporary(destination);
}

// Written in place, through the descriptor's own opening: where it was
// opened for appending, what it holds is kept and the output appended.
bool Output::writeThrough(int descriptor) {
  fd_ = fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
  if (fd_ < 0) {
    report("cannot write to " + name_, errno);
    return false;
  }
  ownsFd_ = true;
  return true;
}

bool Output::startTemporary(Destination& destination) {
  folder_ = std::exchange(destination.folder, -1);
  folderName_ = destination.folderName;
  target_ = destination.file;
  std::string temporary;
  fd_ = makeTemporary(folder_, temporary);
  if (fd_ < 0) {
    report("cannot write in " + quote(folderName_), errno);
    return false;
  }
  ownsFd_ = true;
  temporary_ = temporary;
  removeOnSignals(folder_, temporary_);
  if (destination.exists) {
    // The owner and group where the process may set them: a user may give a
    // file a group of theirs, only root another owner.
    const struct stat& existing = destination.status;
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
  if (renameat(folder_, temporary_.c_str(), folder_, target_.c_str()) != 0) {
    // Nothing of the session is lost: the finished output stays where it
    // was written, under its own name.
    report("cannot replace " + name_, errno);
    const std::string folder = folderName_ == "/" ? "" : folderName_;
    report("the output is kept in " + quote(folder + "/" + temporary_));
    forgetTemporary(temporary_);
    return false;
  }
  forgetTemporary(temporary_);
  return true;
}
