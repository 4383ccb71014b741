// ChildProcess: runs a program with its standard streams on pipes, for tests
// that drive the dialogue from outside exactly as a user's shell would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

struct ChildOptions {
  std::string stdoutPath;  // if set, stdout goes to this file instead
  std::size_t addressSpaceLimit = 0;   // RLIMIT_AS in bytes, 0 for none
  std::vector<std::string> arguments;  // passed after the program's name
};

struct ChildResult {
  std::string out;
  std::string err;
  int exitCode = -1;  // -1 when the child was ended by a signal
  int signal = 0;
};

class ChildProcess {
 public:
  explicit ChildProcess(const std::string& path,
                        const ChildOptions& options = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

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
  const std::string& stdoutSoFar() const { return out_; }
  // Closes stdin, reads everything that is left and reaps the child.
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
  std::string pending_;
  std::string out_;
  std::string err_;
};

// Runs path with input on stdin, closes stdin and returns everything.
ChildResult runProgram(const std::string& path, std::string_view input,
                       const ChildOptions& options = {});
