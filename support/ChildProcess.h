// SPDX-License-Identifier: MIT
// ChildProcess: runs a program with its standard streams on pipes, for tests
// that drive a program from outside exactly as a user's shell would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ChildOptions {
  std::vector<std::string> arguments;  // passed after the program's name
  std::string stdinPath;     // if set, stdin is this file instead of a pipe
  int stdinFd = -1;          // if set, stdin is a duplicate of this descriptor
  bool closedStdin = false;  // if set, the child starts with fd 0 closed
  std::string stdoutPath;    // if set, stdout goes to this file instead
  int stdoutFd = -1;         // if set, stdout is a duplicate of this descriptor
  bool closedStdout = false;     // if set, the child starts with fd 1 closed
  std::string workingDirectory;  // if set, the child starts there
  std::size_t addressSpaceLimit = 0;  // RLIMIT_AS in bytes, 0 for none
  std::size_t stackLimit = 0;         // RLIMIT_STACK in bytes, 0 for none
  // RLIMIT_FSIZE in bytes, 0 for none. SIGXFSZ keeps its default action, as
  // a shell's ulimit -f leaves it: the program must ignore it itself.
  std::size_t fileSizeLimit = 0;
  std::vector<int>
      ignoredSignals;  // set to SIG_IGN, as a parent may leave them
  // Run as the unprivileged user nobody when the tests run as root, so that
  // file permissions apply; otherwise as the tests' own user.
  bool unprivileged = false;
};

struct ChildResult {
  std::string out;
  std::string err;
  int exitCode = -1;  // -1 when the child was ended by a signal
  int signal = 0;
  bool timedOut = false;    // the child was killed at the deadline
  long maxResidentKiB = 0;  // the child's peak resident memory
};

class ChildProcess {
 public:
  // Starts path; throws std::system_error, with the errno, if the pipes, the
  // fork, a redirection or the exec fail.
  explicit ChildProcess(const std::string& path,
                        const ChildOptions& options = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Queues bytes for the child's standard input; they are written while the
  // child's output is being read, so neither side can block the other.
  void send(std::string_view input);
  // Closes the child's standard input once the queued bytes are written.
  void closeInput();
  // Reads until stdout ends with suffix; returns false on timeout or if the
  // child's output ends first. Output read so far stays in stdoutSoFar().
  bool waitForOutput(
      std::string_view suffix,
      std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads until stdout holds text anywhere, which output that arrives in
  // one piece with more after it still shows; false as waitForOutput.
  bool waitForOutputHolding(
      std::string_view text,
      std::chrono::milliseconds timeout = std::chrono::seconds(10));
  const std::string& stdoutSoFar() const { return out_; }
  // Waits until the child is blocked in poll, as a reader waiting for its
  // input is; returns false on timeout or if the child ends first.
  bool waitUntilPolling(
      std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Reads everything that is left and reaps the child, killing it at the
  // deadline. Standard input stays as it is: open unless closeInput() was
  // called.
  ChildResult wait(
      std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Closes stdin, then wait().
  ChildResult finish(
      std::chrono::milliseconds timeout = std::chrono::seconds(60));

 private:
  // Moves bytes between the pipes until done() or the deadline; returns done().
  template <typename Done>
  bool pump(std::chrono::steady_clock::time_point deadline, Done done);

  pid_t pid_ = -1;
  int in_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  bool closeWhenSent_ = false;
  std::string pending_;  // bytes for the child's input, sent_ of them written
  std::size_t sent_ = 0;
  std::string out_;
  std::string err_;
};

// Runs path with input on stdin, closes stdin and returns everything.
ChildResult runProgram(const std::string& path, std::string_view input,
                       const ChildOptions& options = {});
