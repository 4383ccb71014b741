/*
 * Forks and execs a program with pipes on its three standard streams, then does all reading and
 * writing in one poll loop, pump. send and closeInput only record what is to be done; bytes move
 * when waitForOutput or finish runs the loop with its own stopping test. finish reaps the child,
 * and the destructor kills and reaps one that was never finished.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + " failed");
}

// The -1 makes a second close harmless, and poll skips an entry whose descriptor is negative.
void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& path,
                           const ChildOptions& options) {
  int inPipe[2], outPipe[2], errPipe[2];
  // O_CLOEXEC drops the original pipe ends at exec. Otherwise the child would hold the write end
  // of its own stdin and never see it end. The dup2 copies lack the flag and survive.
  check(pipe2(inPipe, O_CLOEXEC) == 0 && pipe2(outPipe, O_CLOEXEC) == 0 &&
            pipe2(errPipe, O_CLOEXEC) == 0,
        "pipe");
  // Writing to a child that has already exited then fails with EPIPE, which pump handles, instead
  // of killing the test process.
  signal(SIGPIPE, SIG_IGN);
  pid_ = fork();
  check(pid_ >= 0, "fork");
  if (pid_ == 0) {
    int outTarget = outPipe[1];
    if (!options.stdoutPath.empty()) {
      outTarget = open(options.stdoutPath.c_str(), O_WRONLY);
      if (outTarget < 0) _exit(127);
    }
    dup2(inPipe[0], 0);
    dup2(outTarget, 1);
    dup2(errPipe[1], 2);
    if (options.addressSpaceLimit != 0) {
      const rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
      setrlimit(RLIMIT_AS, &limit);
    }
    // An ignored signal stays ignored across exec, so the child gets the default back.
    signal(SIGPIPE, SIG_DFL);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : options.arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  // While the parent kept a write end open, reading the child's output would never reach its end.
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);
  in_ = inPipe[1];
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  // A write larger than the free pipe space then takes what fits instead of blocking the loop.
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

void ChildProcess::send(std::string_view input) { pending_.append(input); }

void ChildProcess::closeInput() { closeWhenSent_ = true; }

template <typename Done>
bool ChildProcess::pump(std::chrono::steady_clock::time_point deadline,
                        Done done) {
  char buffer[1 << 16];
  while (!done()) {
    if (pending_.empty() && closeWhenSent_) closeFd(in_);
    pollfd fds[3] = {{outFd_, POLLIN, 0},
                     {errFd_, POLLIN, 0},
                     {pending_.empty() ? -1 : in_, POLLOUT, 0}};
    if (outFd_ < 0 && errFd_ < 0) return done();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR)
      return false;
    if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t n = write(in_, pending_.data(), pending_.size());
      if (n > 0) pending_.erase(0, static_cast<std::size_t>(n));
      // The child no longer reads its input: the rest is dropped, but its output is still
      // collected.
      if (n < 0 && errno == EPIPE) {
        pending_.clear();
        closeFd(in_);
      }
    }
    for (int i = 0; i < 2; ++i) {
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

bool ChildProcess::waitForOutput(std::string_view suffix,
                                 std::chrono::milliseconds timeout) {
  return pump(std::chrono::steady_clock::now() + timeout,
              [&] { return out_.ends_with(suffix); });
}

ChildResult ChildProcess::finish(std::chrono::milliseconds timeout) {
  closeInput();
  const bool drained = pump(std::chrono::steady_clock::now() + timeout,
                            [&] { return outFd_ < 0 && errFd_ < 0; });
  // Without the kill, waitpid could block past the timeout. The result then has signal 9 and
  // exitCode -1.
  if (!drained) kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Keeps the destructor from signalling a process already reaped.
  pid_ = -1;
  ChildResult result{out_, err_};
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

ChildResult runProgram(const std::string& path, std::string_view input,
                       const ChildOptions& options) {
  ChildProcess child(path, options);
  child.send(input);
  return child.finish();
}
