// SPDX-License-Identifier: MIT
#include "ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>
#include <thread>

namespace {

// Runs a program as a child process, feeds its standard input and collects its output and error
// streams in memory. The constructor forks and returns once exec has succeeded, or throws with the
// child's errno. After that send and closeInput only queue work: bytes move inside pump, the one
// poll loop, which the waiting calls drive with different end conditions. So queued input reaches
// the child only while a caller waits for output or for the end. wait reaps the child and sets
// pid_ to -1, which tells the destructor that nothing is left to kill.
void check(bool ok, const std::string& what) {
  if (!ok) throw std::system_error(errno, std::generic_category(), what);
}

// The caller's variable becomes -1, so a second call does nothing and poll skips the entry.
void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reports errno to the parent through the status pipe and ends the child.
// Only async-signal-safe calls: it runs between fork and exec.
[[noreturn]] void failInChild(int statusFd) {
  // Saved first, since the write may change errno.
  const int error = errno;
  [[maybe_unused]] ssize_t ignored = write(statusFd, &error, sizeof error);
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& path,
                           const ChildOptions& options) {
  // Everything the child needs is prepared here: between fork and exec it
  // must not allocate.
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& argument : options.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  // execv finds the end of the arguments by this null. The other pointers borrow from path and
  // options, which outlive the fork.
  argv.push_back(nullptr);
  int inFile = -1, outFile = -1;
  if (!options.stdinPath.empty()) {
    inFile = open(options.stdinPath.c_str(), O_RDONLY | O_CLOEXEC);
    check(inFile >= 0, "open " + options.stdinPath);
  }
  if (!options.stdoutPath.empty()) {
    outFile = open(options.stdoutPath.c_str(),
                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(outFile >= 0, "open " + options.stdoutPath);
  }
  int inPipe[2], outPipe[2], errPipe[2], statusPipe[2];
  check(pipe2(inPipe, O_CLOEXEC) == 0 && pipe2(outPipe, O_CLOEXEC) == 0 &&
            pipe2(errPipe, O_CLOEXEC) == 0 && pipe2(statusPipe, O_CLOEXEC) == 0,
        "pipe");
  // Process-wide and left in place: a write to a child that has closed its input then fails with
  // EPIPE, which pump handles, instead of ending this process.
  signal(SIGPIPE, SIG_IGN);
  pid_ = fork();
  check(pid_ >= 0, "fork");
  if (pid_ == 0) {
    const int status = statusPipe[1];
    // A given descriptor wins over a file, and a file over the pipe.
    const int in = options.stdinFd >= 0 ? options.stdinFd
                   : inFile >= 0        ? inFile
                                        : inPipe[0];
    const int out = options.stdoutFd >= 0 ? options.stdoutFd
                    : outFile >= 0        ? outFile
                                          : outPipe[1];
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(errPipe[1], 2) < 0)
      failInChild(status);
    if (options.closedStdin) close(0);
    if (options.closedStdout) close(1);
    if (options.addressSpaceLimit != 0) {
      // Soft and hard limit alike, so an unprivileged child cannot raise it again; limits survive
      // exec.
      const rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) failInChild(status);
    }
    if (options.stackLimit != 0) {
      const rlimit limit{options.stackLimit, options.stackLimit};
      if (setrlimit(RLIMIT_STACK, &limit) != 0) failInChild(status);
    }
    // From here a relative program path is looked up in the new directory, while the stdin and
    // stdout files were opened from the parent's.
    if (!options.workingDirectory.empty() &&
        chdir(options.workingDirectory.c_str()) != 0)
      failInChild(status);
    if (options.fileSizeLimit != 0) {
      const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) failInChild(status);
    }
    // An ignored signal stays ignored across exec, so the parent's setting is undone first;
    // ignoredSignals may then ignore it again.
    signal(SIGPIPE, SIG_DFL);
    for (int ignored : options.ignoredSignals) signal(ignored, SIG_IGN);
    if (options.unprivileged && geteuid() == 0) {
      constexpr gid_t kNogroup = 65534;
      constexpr uid_t kNobody = 65534;
      // The user goes last: after setuid the process may no longer change its groups.
      if (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 ||
          setuid(kNobody) != 0)
        failInChild(status);
    }
    execv(path.c_str(), argv.data());
    failInChild(status);
  }
  // While the parent held these write ends, its reads of the outputs and of the status pipe would
  // never see the end.
  for (int fd : {inPipe[0], outPipe[1], errPipe[1], statusPipe[1]}) close(fd);
  closeFd(inFile);
  closeFd(outFile);
  in_ = inPipe[1];
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];

  // The status pipe closes on a successful exec; otherwise it brings errno.
  int childError = 0;
  ssize_t got;
  do {
    got = read(statusPipe[0], &childError, sizeof childError);
  } while (got < 0 && errno == EINTR);
  close(statusPipe[0]);
  if (got == sizeof childError) {
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    // Set again because close and waitpid may have changed it, and check throws from errno. The
    // child is reaped here since a throwing constructor runs no destructor.
    errno = childError;
    check(false, "starting " + path);
  }
  // Without this, a large write could block while the child itself waits for its output to be
  // read.
  for (int fd : {in_, outFd_, errFd_}) fcntl(fd, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  closeFd(in_);
  closeFd(outFd_);
  closeFd(errFd_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void ChildProcess::send(std::string_view input) {
  // The buffer is emptied only when all of it is sent. With 4 of 10 bytes sent, 5 more make 15,
  // and the next write starts at 4.
  if (sent_ == pending_.size()) {
    pending_.clear();
    sent_ = 0;
  }
  pending_.append(input);
}

void ChildProcess::closeInput() { closeWhenSent_ = true; }

// The condition is tested before the deadline, so one already met gives true even with no time
// left.
template <typename Done>
bool ChildProcess::pump(std::chrono::steady_clock::time_point deadline,
                        Done done) {
  char buffer[1 << 16];
  while (!done()) {
    const bool sentAll = sent_ == pending_.size();
    if (sentAll && closeWhenSent_) closeFd(in_);
    // poll skips negative descriptors. An idle input must be left out, or its writable pipe would
    // wake every round at once.
    pollfd fds[3] = {{outFd_, POLLIN, 0},
                     {errFd_, POLLIN, 0},
                     {sentAll ? -1 : in_, POLLOUT, 0}};
    // No more output can arrive, so the condition has its final answer.
    if (outFd_ < 0 && errFd_ < 0) return done();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast rounds down: 0.9 ms left counts as 0 and ends the wait.
    if (left.count() <= 0) return false;
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR)
      return false;
    if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
      // Moving past what is written, not erasing it, keeps a large input
      // linear in its size.
      const ssize_t n =
          write(in_, pending_.data() + sent_, pending_.size() - sent_);
      if (n > 0) sent_ += static_cast<std::size_t>(n);
      // The child reads no more, so the rest of the input counts as sent.
      if (n < 0 && errno == EPIPE) {
        sent_ = pending_.size();
        closeFd(in_);
      }
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up can leave bytes in the pipe, so reading goes on until read returns 0.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      int& fd = i == 0 ? outFd_ : errFd_;
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0)
        (i == 0 ? out_ : err_).append(buffer, static_cast<std::size_t>(n));
      if (n == 0) closeFd(fd);
    }
  }
  return true;
}

// Looks at all output since the start, so text that already arrived can satisfy it at once.
bool ChildProcess::waitForOutput(std::string_view suffix,
                                 std::chrono::milliseconds timeout) {
  return pump(std::chrono::steady_clock::now() + timeout,
              [&] { return out_.ends_with(suffix); });
}

bool ChildProcess::waitForOutputHolding(std::string_view text,
                                        std::chrono::milliseconds timeout) {
  return pump(std::chrono::steady_clock::now() + timeout,
              [&] { return out_.find(text) != std::string::npos; });
}

ChildResult ChildProcess::wait(std::chrono::milliseconds timeout) {
  const bool drained = pump(std::chrono::steady_clock::now() + timeout,
                            [&] { return outFd_ < 0 && errFd_ < 0; });
  // The end of both outputs stands for the child's end; a descendant holding one open can
  // therefore cause a timeout.
  if (!drained) kill(pid_, SIGKILL);
  int status = 0;
  rusage usage{};
  // wait4 also gives the resource use of this one child.
  wait4(pid_, &status, 0, &usage);
  pid_ = -1;
  ChildResult result{out_, err_};
  result.maxResidentKiB = usage.ru_maxrss;
  result.timedOut = !drained;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

ChildResult ChildProcess::finish(std::chrono::milliseconds timeout) {
  closeInput();
  return wait(timeout);
}

ChildResult runProgram(const std::string& path, std::string_view input,
                       const ChildOptions& options) {
  ChildProcess child(path, options);
  child.send(input);
  return child.finish();
}

bool ChildProcess::waitUntilPolling(std::chrono::milliseconds timeout) const {
  // /proc/PID/syscall starts with the number of the call the process is
  // blocked in, "running" when it is not blocked.
  const std::string path = "/proc/" + std::to_string(pid_) + "/syscall";
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream file(path);
    if (!file) return false;  // the child is gone
    long call = -1;
    // "running" fails to parse as a number, and another call's number matches neither, so both
    // lead to another look.
    if (file >> call && (call == SYS_poll || call == SYS_ppoll)) return true;
    std::this_thread::yield();
  }
  return false;
}
