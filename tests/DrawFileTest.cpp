// SPDX-License-Identifier: MIT
// Where unionfind-draw writes: the input is never overwritten, a file is
// replaced only once its output is complete, and the standard descriptors
// it starts with are never confused with the files it opens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ChildProcess.h"
#include "DialogueSession.h"
#include "DrawSupport.h"
#include "ScratchFolder.h"

namespace {

const std::string kDraw = UNIONFIND_DRAW_BIN;

struct SameFileCase {
  const char* name;
  bool fromStandardInput;
  bool throughLink;
  bool html;
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }

class SameFileTest : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(SameFileTest, IsRefusedAndTheInputKept) {
  const SameFileCase& c = GetParam();
  const ScratchFolder scratch;
  const std::string session = scratch.write("s.txt", kExampleOutput);
  std::string output = session;
  if (c.throughLink) {
    output = scratch.file("link.txt");
    std::filesystem::create_symlink(session, output);
  }
  ChildOptions options;
  options.arguments = {"-o", output};
  if (c.html) options.arguments.insert(options.arguments.begin(), "--html");
  if (c.fromStandardInput) {
    options.stdinPath = session;
  } else {
    options.arguments.push_back(session);
  }
  const ChildResult result = runProgram(kDraw, "", options);
  EXPECT_EQ(result.err, "unionfind-draw: cannot write to '" + output +
                            "': it is the input\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(scratch.read("s.txt"), kExampleOutput);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SameFileTest,
    ::testing::Values(SameFileCase{"Argument", false, false, false},
                      SameFileCase{"StandardInput", true, false, false},
                      SameFileCase{"SymbolicLink", false, true, false},
                      SameFileCase{"PageFromStandardInput", true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

class ReplacementTest : public ::testing::TestWithParam<bool> {};

// A write that fails (here beyond a file-size limit) leaves the old file as
// it was, and no temporary file beside it; one that succeeds replaces it,
// keeping its permissions.
TEST_P(ReplacementTest, HappensOnlyWhenTheOutputIsComplete) {
  const bool html = GetParam();
  const ScratchFolder scratch;
  const std::string target = scratch.write("out", "old\n");
  chmod(target.c_str(), 0640);
  ChildOptions options;
  options.arguments = {"-o", target};
  if (html) options.arguments.insert(options.arguments.begin(), "--html");
  options.fileSizeLimit = 600;
  const ChildResult failed = runProgram(kDraw, kExampleOutput, options);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find(": File too large\n"), std::string::npos)
      << failed.err;
  EXPECT_EQ(scratch.read("out"), "old\n");
  EXPECT_EQ(scratch.listing(), "out ");

  options.fileSizeLimit = 0;
  const ChildResult done = runProgram(kDraw, kExampleOutput, options);
  EXPECT_EQ(done.exitCode, 0) << done.err;
  EXPECT_TRUE(
      scratch.read("out").ends_with(html ? "</html>\n" : "\u2190 merged\n"));
  EXPECT_EQ(scratch.listing(), "out ");
  struct stat status;
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// A page whose last piece cannot be written is no page: the file keeps
// what it held. The limit lets the page's temporary files be written whole
// and stops the page itself just short of its end.
TEST(DrawFileTest, APageCutShortAtItsEndReplacesNothing) {
  const ScratchFolder scratch;
  const std::string target = scratch.write("out", "old\n");
  ChildOptions options;
  options.arguments = {"--html", "-"};
  const std::size_t size =
      runProgram(kDraw, kExampleOutput, options).out.size();
  options.arguments = {"--html", "-o", target, "-"};
  options.fileSizeLimit = size - 10;
  const ChildResult failed = runProgram(kDraw, kExampleOutput, options);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_TRUE(failed.err.ends_with("unionfind-draw: cannot write to '" +
                                   target + "': File too large\n"))
      << failed.err;
  EXPECT_EQ(scratch.read("out"), "old\n");
  EXPECT_EQ(scratch.listing(), "out ");
}

// The page's two temporary files fail together when the disk is full, or
// the file-size limit reached: that is said once.
TEST(DrawFileTest, AFullTemporaryFolderIsSaidOnce) {
  ChildOptions options;
  options.arguments = {"--html", "-"};
  options.fileSizeLimit = 600;
  const ChildResult result = runProgram(kDraw, kExampleOutput, options);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "unionfind-draw: cannot write to the temporary file of the page: "
            "File too large\n");
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(Outputs, ReplacementTest, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "Page" : "Filter");
                         });

// With standard error closed, the note about an undrawn session must not
// land in the output file, which would otherwise take descriptor 2.
TEST(DrawFileTest, AClosedStandardErrorKeepsNotesOutOfTheOutput) {
  const ScratchFolder scratch;
  std::string input = "70\n";
  for (int i = 1; i < 70; ++i) input += "0 " + std::to_string(i) + "\n";
  const std::string session = runProgram(kProgram, input).out;
  const std::string saved = scratch.write("session.txt", session);
  ChildOptions shell;
  shell.arguments = {"-c", "exec 2>&-; '" + kDraw + "' -o '" +
                               scratch.file("out.txt") + "' < '" + saved + "'"};
  const ChildResult result = runProgram("/bin/sh", "", shell);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(scratch.read("out.txt"), session);
}

// Standard input left non-blocking by whoever started the program is
// waited for, in the filter as in the dialogue.
TEST(DrawFileTest, ANonBlockingInputIsWaitedFor) {
  for (const std::string& program : {kDraw, kProgram}) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    ChildOptions options;
    options.stdinFd = ends[0];
    ChildProcess child(program, options);
    close(ends[0]);
    const std::string input =
        program == kDraw ? kExampleOutput : std::string("3\n0 1\n2 1\n");
    const std::size_t half = input.size() / 2;
    ASSERT_TRUE(child.waitUntilPolling()) << program;
    ASSERT_EQ(write(ends[1], input.data(), half), static_cast<ssize_t>(half));
    ASSERT_TRUE(child.waitUntilPolling()) << program;
    ASSERT_EQ(write(ends[1], input.data() + half, input.size() - half),
              static_cast<ssize_t>(input.size() - half));
    close(ends[1]);
    const ChildResult result = child.finish();
    EXPECT_EQ(result.err, "") << program;
    EXPECT_EQ(result.exitCode, 0) << program;
    EXPECT_TRUE(
        result.out.ends_with(program == kDraw ? "\u2190 merged\n" : kClosing))
        << result.out;
  }
}

// Standard output that is the input, by any spelling, is refused before a
// byte is read, and the file is left as it was.
struct OutputIsInputCase {
  const char* name;
  int openFlags;  // how standard output opens the session file
  bool fromStandardInput;
  bool html;
  std::string message;  // after "unionfind-draw: "
};

void PrintTo(const OutputIsInputCase& c, std::ostream* os) { *os << c.name; }

class OutputIsInputTest : public ::testing::TestWithParam<OutputIsInputCase> {};

TEST_P(OutputIsInputTest, IsRefusedAndTheFileKept) {
  const OutputIsInputCase& c = GetParam();
  const ScratchFolder scratch;
  const std::string session = scratch.write("s.txt", kExampleOutput);
  const int out = open(session.c_str(), c.openFlags | O_CLOEXEC);
  ASSERT_GE(out, 0);
  ChildOptions options;
  options.stdoutFd = out;
  if (c.html) options.arguments.push_back("--html");
  if (c.fromStandardInput) {
    options.stdinPath = session;
  } else {
    options.arguments.push_back(session);
  }
  const ChildResult result = runProgram(kDraw, "", options);
  close(out);
  const std::string shown = c.fromStandardInput ? "" : " '" + session + "'";
  EXPECT_EQ(result.err, "unionfind-draw: " + c.message + shown + "\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(scratch.read("s.txt"), kExampleOutput);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, OutputIsInputTest,
    ::testing::Values(OutputIsInputCase{"Appended", O_WRONLY | O_APPEND, false,
                                        false, "standard output is the input"},
                      OutputIsInputCase{"ReadWrite", O_RDWR, false, false,
                                        "standard output is the input"},
                      OutputIsInputCase{"PageReadWrite", O_RDWR, false, true,
                                        "standard output is the input"},
                      OutputIsInputCase{
                          "StandardInputAppended", O_WRONLY | O_APPEND, true,
                          false,
                          "standard output is the same file as standard "
                          "input"}),
    [](const auto& info) { return std::string(info.param.name); });

// A recording stopped by any signal that ends the program leaves no
// temporary file behind, and the old page as it was.
class RecordingSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(RecordingSignalTest, LeavesNoTemporaryFile) {
  const ScratchFolder scratch;
  scratch.write("lesson.html", "old\n");
  ChildOptions options;
  options.arguments = {"--html", "-o", scratch.file("lesson.html")};
  ChildProcess child(kDraw, options);
  child.send(kExampleOutput.substr(0, kExampleOutput.find("What nodes")));
  // The live view shows the first listing once its temporary file exists.
  ASSERT_TRUE(child.waitForOutput("  2 (size 1)\n"));
  EXPECT_NE(scratch.listing(), "lesson.html ");
  kill(child.pid(), GetParam());
  const ChildResult result = child.wait();
  EXPECT_EQ(result.signal, GetParam());
  EXPECT_EQ(scratch.listing(), "lesson.html ");
  EXPECT_EQ(scratch.read("lesson.html"), "old\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, RecordingSignalTest,
                         ::testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGTERM,
                                           SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN),
                         [](const auto& info) {
                           const char* name = sigabbrev_np(info.param);
                           return std::string(name != nullptr ? name : "RT");
                         });

// A signal that whoever started the program ignores, as nohup ignores
// SIGHUP, stays ignored while a page is recorded: it ends nothing.
TEST(DrawFileTest, AnInheritedIgnoredSignalStaysIgnored) {
  const ScratchFolder scratch;
  ChildOptions options;
  options.arguments = {"--html", "-o", scratch.file("lesson.html")};
  options.ignoredSignals = {SIGHUP};
  ChildProcess child(kDraw, options);
  const std::size_t firstTurn = kExampleOutput.find("What nodes");
  child.send(kExampleOutput.substr(0, firstTurn));
  ASSERT_TRUE(child.waitForOutput("  2 (size 1)\n"));
  kill(child.pid(), SIGHUP);
  child.send(kExampleOutput.substr(firstTurn));
  const ChildResult result = child.finish();
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(scratch.read("lesson.html").ends_with("</html>\n"));
}

// With -o naming the page, the live view on standard output is second: when
// it fails, the page is still written, and the failure reported.
struct LiveViewCase {
  const char* name;
  bool fullDevice;      // else a pipe whose reader has gone
  bool ignoresSigpipe;  // as the parent left it
  std::string error;
};

void PrintTo(const LiveViewCase& c, std::ostream* os) { *os << c.name; }

class LiveViewFailureTest : public ::testing::TestWithParam<LiveViewCase> {};

TEST_P(LiveViewFailureTest, KeepsThePage) {
  const LiveViewCase& c = GetParam();
  const ScratchFolder scratch;
  ChildOptions options;
  options.arguments = {"--html", "-o", scratch.file("lesson.html")};
  int ends[2] = {-1, -1};
  if (c.fullDevice) {
    options.stdoutPath = "/dev/full";
  } else {
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    close(ends[0]);
    options.stdoutFd = ends[1];
  }
  if (c.ignoresSigpipe) options.ignoredSignals = {SIGPIPE};
  const ChildResult result = runProgram(kDraw, kExampleOutput, options);
  if (ends[1] >= 0) close(ends[1]);
  EXPECT_EQ(result.err, "unionfind-draw: cannot write to standard output: " +
                            c.error + "\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(scratch.read("lesson.html").ends_with("</html>\n"));
  EXPECT_EQ(scratch.listing(), "lesson.html ");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LiveViewFailureTest,
    ::testing::Values(
        LiveViewCase{"FullDevice", true, false, "No space left on device"},
        LiveViewCase{"ClosedPipe", false, false, "Broken pipe"},
        LiveViewCase{"ClosedPipeSigpipeIgnored", false, true, "Broken pipe"}),
    [](const auto& info) { return std::string(info.param.name); });

// A closed standard descriptor fails as closed, for every use of it.
TEST(DrawFileTest, AClosedStandardDescriptorIsAnError) {
  struct Case {
    std::vector<std::string> arguments;
    bool closeInput;
    std::string message;
  };
  for (const Case& c :
       {Case{{}, false, "cannot write to standard output: Bad file descriptor"},
        Case{{"--html"},
             false,
             "cannot write to standard output: Bad file descriptor"},
        Case{{"--help"},
             false,
             "cannot write to standard output: Bad file descriptor"},
        Case{{}, true, "cannot read standard input: Bad file descriptor"}}) {
    ChildOptions options;
    options.arguments = c.arguments;
    options.closedStdin = c.closeInput;
    options.closedStdout = !c.closeInput;
    const ChildResult result = runProgram(kDraw, kExampleOutput, options);
    EXPECT_EQ(result.err, "unionfind-draw: " + c.message + "\n")
        << (c.arguments.empty() ? "" : c.arguments[0]);
    EXPECT_EQ(result.exitCode, 1);
  }
}

// What -o replaces keeps its owner, group and mode; a link to a file not
// yet made stays a link; any name the folder takes can be written.
TEST(DrawFileTest, TheOutputFileKeepsWhatItReplaces) {
  const ScratchFolder scratch;
  const std::string target = scratch.write("out.html", "old\n");
  chmod(target.c_str(), 0604);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
  }
  ChildOptions options;
  options.arguments = {"--html", "-o", target, "-"};
  ASSERT_EQ(runProgram(kDraw, kExampleOutput, options).exitCode, 0);
  struct stat status;
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
  if (root) {
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
  }

  const std::string link = scratch.file("link.html");
  std::filesystem::create_symlink("made.html", link);
  options.arguments = {"--html", "-o", link, "-"};
  ASSERT_EQ(runProgram(kDraw, kExampleOutput, options).exitCode, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(scratch.read("made.html").ends_with("</html>\n"));

  const std::string loop = scratch.file("loop");
  std::filesystem::create_symlink("loop", loop);
  options.arguments = {"-o", loop, "-"};
  EXPECT_EQ(runProgram(kDraw, kExampleOutput, options).err,
            "unionfind-draw: cannot write to '" + loop +
                "': Too many levels of symbolic links\n");
  EXPECT_TRUE(std::filesystem::is_symlink(loop));

  const std::string longest(255, 'a');
  options.arguments = {"-o", scratch.file(longest), "-"};
  const ChildResult result = runProgram(kDraw, kExampleOutput, options);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(scratch.read(longest).substr(0, 10), "Union Find");
}

// A file or folder the user may not write is refused as the shell refuses
// it, naming what cannot be written.
TEST(DrawFileTest, WhatTheUserMayNotWriteIsRefused) {
  const ScratchFolder scratch;
  const std::string draw = reachableDraw(scratch);
  const std::string locked = scratch.write("locked.html", "old\n");
  chmod(locked.c_str(), 0444);
  const std::string folder = scratch.file("ro");
  std::filesystem::create_directory(folder);
  chmod(folder.c_str(), 0555);
  struct Case {
    std::string output;
    std::string message;
  };
  for (const Case& c :
       {Case{locked, "cannot write to '" + locked + "': Permission denied"},
        Case{folder + "/out.html",
             "cannot write in '" + folder + "': Permission denied"}}) {
    ChildOptions options;
    options.arguments = {"--html", "-o", c.output, "-"};
    options.unprivileged = true;
    const ChildResult result = runProgram(draw, kExampleOutput, options);
    EXPECT_EQ(result.err, "unionfind-draw: " + c.message + "\n");
    EXPECT_EQ(result.exitCode, 1);
  }
  EXPECT_EQ(scratch.read("locked.html"), "old\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A name that leads to an open descriptor, as /dev/stdout and /dev/fd/N
// do, is written through it, in place: appended where it was opened for
// appending, and straight into a pipe.
TEST(DrawFileTest, ANamedDescriptorIsWrittenInPlace) {
  const ScratchFolder scratch;
  const std::string log = scratch.write("log.txt", "OLD\n");
  const int appending = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(appending, 0);
  ChildOptions options;
  options.stdoutFd = appending;
  options.arguments = {"-o", "/dev/stdout", "-"};
  const ChildResult appended = runProgram(kDraw, kExampleOutput, options);
  close(appending);
  EXPECT_EQ(appended.exitCode, 0) << appended.err;
  EXPECT_EQ(scratch.read("log.txt"), "OLD\n" + kExampleDrawn);

  // Standard output named is standard output: the page alone, in the pipe.
  ChildOptions piped;
  piped.arguments = {"--html", "-o", "/dev/stdout", "-"};
  const ChildResult page = runProgram(kDraw, kExampleOutput, piped);
  EXPECT_EQ(page.exitCode, 0) << page.err;
  EXPECT_TRUE(page.out.starts_with("<!DOCTYPE html>"))
      << page.out.substr(0, 80);
  EXPECT_TRUE(page.out.ends_with("</html>\n"));

  ChildOptions other;
  other.arguments = {"-o", "/dev/fd/2", "-"};
  const ChildResult toError = runProgram(kDraw, kExampleOutput, other);
  EXPECT_EQ(toError.exitCode, 0);
  EXPECT_EQ(toError.out, "");
  EXPECT_EQ(toError.err, kExampleDrawn);
}

// A run whose drawing stops, on a transcript that contradicts itself or is
// cut mid-listing, fails. As text, the file named by -o still gets the
// session, undrawn from there on, and the message says so; as a page, it is
// left as it was. Either way, no file is left beside it.
TEST(DrawFileTest, AStoppedDrawingKeepsTheSessionButNotThePage) {
  const std::string contradiction =
      "printGroups(id:size): 0:2, 2:1, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
      "Unifying 0 with 1...\n"
      "printGroups(id:size): 2:3, \n"
      "printParents(node#:parent#): 0:2, 1:0, 2:2, \n"
      "after\n";
  const std::string cut = kExampleOutput.substr(
      0, kExampleOutput.find("printParents") + 32);
  struct Case {
    const char* name;
    std::string transcript;
    std::string problem;
  };
  for (const Case& c :
       {Case{"contradiction", contradiction,
             "line 5: node 0 has parent 2, but the turn left it at 0"},
        Case{"cut", cut,
             "line 4: the parent listing is not a list of node:parent "
             "entries"}}) {
    for (const bool page : {false, true}) {
      const ScratchFolder scratch;
      const std::string kept = scratch.write("keep.txt", "OLD\n");
      ChildOptions options;
      options.arguments = {"-o", kept, "-"};
      if (page) options.arguments.insert(options.arguments.begin(), "--html");
      const ChildResult result = runProgram(kDraw, c.transcript, options);
      EXPECT_EQ(result.exitCode, 1) << c.name << page;
      const std::string stopped =
          "unionfind-draw: standard input: " + c.problem + "\n";
      if (page) {
        EXPECT_EQ(result.err, stopped) << c.name;
        EXPECT_EQ(scratch.read("keep.txt"), "OLD\n") << c.name;
      } else {
        EXPECT_EQ(result.err, stopped + "unionfind-draw: the session is "
                                        "written to '" +
                                  kept +
                                  "' all the same, undrawn from there on\n")
            << c.name;
        std::string undrawn;  // the file without its drawings
        std::istringstream lines(scratch.read("keep.txt"));
        for (std::string line; std::getline(lines, line);)
          if (!line.starts_with("  ")) undrawn += line + "\n";
        EXPECT_EQ(undrawn, c.transcript.ends_with('\n')
                               ? c.transcript
                               : c.transcript + "\n")
            << c.name;
      }
      EXPECT_EQ(scratch.listing(), "keep.txt ") << c.name << page;
    }
  }
}

// In a folder with the sticky bit, such as /tmp, a file of another user
// that one may write but not replace is refused before the session, not
// after it.
TEST(DrawFileTest, AFileThatCannotBeReplacedIsRefusedAtTheStart) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user";
  const ScratchFolder scratch;
  const std::string sticky = stickyFolder(scratch);
  const std::string draw = reachableDraw(scratch);
  const std::string shared = sticky + "/shared.html";
  { std::ofstream(shared) << "old\n"; }
  chmod(shared.c_str(), 0666);
  ChildOptions options;
  options.arguments = {"--html", "-o", shared, "-"};
  options.unprivileged = true;
  ChildProcess child(draw, options);
  // Refused with the input still open: nothing of the session is awaited.
  const ChildResult result = child.wait(std::chrono::seconds(20));
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.err, "unionfind-draw: cannot replace '" + shared +
                            "': Operation not permitted\n");
  EXPECT_EQ(result.exitCode, 1);
  std::ifstream file(shared);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "old\n");
}

// A new file gets the mode the umask leaves, as the shell's > gives it.
TEST(DrawFileTest, ANewFileTakesTheUmasksMode) {
  const ScratchFolder scratch;
  const mode_t saved = umask(027);
  ChildOptions options;
  options.arguments = {"-o", scratch.file("new.txt"), "-"};
  const ChildResult result = runProgram(kDraw, kExampleOutput, options);
  umask(saved);
  EXPECT_EQ(result.exitCode, 0);
  struct stat status;
  ASSERT_EQ(stat(scratch.file("new.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// The page's scratch files go in TMPDIR, or /tmp when it is empty, and
// nothing of them is left there, nor beside the output.
TEST(DrawFileTest, ThePagesScratchFilesAreLeftNowhere) {
  // TMPDIR as the test sets it, and as it was once the test is done.
  struct TemporaryFolderSetting {
    const char* saved = getenv("TMPDIR");
    std::string before = saved ? saved : "";
    ~TemporaryFolderSetting() {
      if (saved) {
        setenv("TMPDIR", before.c_str(), 1);
      } else {
        unsetenv("TMPDIR");
      }
    }
  } setting;
  const ScratchFolder scratch, temporary;
  for (const std::string& folder : {temporary.path(), std::string()}) {
    setenv("TMPDIR", folder.c_str(), 1);
    ChildOptions options;
    options.arguments = {"--html", "-o", scratch.file("page.html"), "-"};
    const ChildResult result = runProgram(kDraw, kExampleOutput, options);
    EXPECT_EQ(result.exitCode, 0) << "TMPDIR=" << folder << ": " << result.err;
    EXPECT_EQ(temporary.listing(), "");
    EXPECT_EQ(scratch.listing(), "page.html ");
  }
}

// Writes all of text to fd, waiting whenever a non-blocking fd is full.
void sendAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = write(fd, text.data(), text.size());
    if (wrote > 0) {
      text.remove_prefix(static_cast<std::size_t>(wrote));
      continue;
    }
    pollfd room{.fd = fd, .events = POLLOUT, .revents = 0};
    ASSERT_EQ(poll(&room, 1, 10'000), 1);
  }
}

// What passes through undrawn arrives whole, however the input and the
// output behave: a non-blocking pipe that is slow to fill, a socket, which
// neither splice nor sendfile takes into a file, and a non-blocking output
// that is slow to drain.
TEST(DrawFileTest, PassingThroughLosesNothing) {
  std::string session = "400\n";
  for (int i = 1; i < 400; ++i) session += "0 " + std::to_string(i) + "\n";
  const std::string transcript = runProgram(kProgram, session).out;
  const ScratchFolder scratch;
  const std::string out = scratch.file("out.txt");

  int input[2];
  ASSERT_EQ(pipe2(input, O_CLOEXEC | O_NONBLOCK), 0);
  ChildOptions slowInput;
  slowInput.stdinFd = input[0];
  slowInput.stdoutPath = out;
  {
    ChildProcess child(kDraw, slowInput);
    close(input[0]);
    // The first half, then, once the program waits for more, the rest.
    const std::size_t half = transcript.size() / 2;
    sendAll(input[1], std::string_view(transcript).substr(0, half));
    EXPECT_TRUE(child.waitUntilPolling());
    sendAll(input[1], std::string_view(transcript).substr(half));
    close(input[1]);
    EXPECT_EQ(child.wait().exitCode, 0);
  }
  EXPECT_EQ(scratch.read("out.txt"), transcript) << "non-blocking input";

  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
  ChildOptions fromSocket;
  fromSocket.stdinFd = sockets[0];
  fromSocket.stdoutPath = out;
  {
    ChildProcess child(kDraw, fromSocket);
    close(sockets[0]);
    sendAll(sockets[1], transcript);
    close(sockets[1]);
    EXPECT_EQ(child.wait().exitCode, 0);
  }
  EXPECT_EQ(scratch.read("out.txt"), transcript) << "a socket's input";

  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC | O_NONBLOCK), 0);
  ChildOptions slowOutput;
  slowOutput.stdinPath = scratch.write("in.txt", transcript);
  slowOutput.stdoutFd = output[1];
  ChildProcess child(kDraw, slowOutput);
  close(output[1]);
  std::string received;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(output[0], buffer, sizeof buffer);
    if (got == 0) break;
    if (got > 0) {
      received.append(buffer, static_cast<std::size_t>(got));
      if (received.size() < 8192) child.waitUntilPolling();  // it waits
      continue;
    }
    pollfd ready{.fd = output[0], .events = POLLIN, .revents = 0};
    poll(&ready, 1, 1000);
  }
  close(output[0]);
  EXPECT_EQ(child.wait().exitCode, 0);
  EXPECT_EQ(received, transcript) << "a non-blocking output";
}

}  // namespace
