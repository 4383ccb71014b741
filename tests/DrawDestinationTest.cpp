// SPDX-License-Identifier: MIT
// What a name given to -o leads to is decided by what it opens, not by how
// it is spelled; what cannot be replaced is refused before the session, and
// a replacement that still fails at the end keeps what was written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DialogueSession.h"
#include "DrawSupport.h"
#include "ScratchFolder.h"

namespace {

struct SpellingCase {
  const char* name;
  const char* output;             // what -o is given
  const char* workingDirectory;   // where the program starts, or ""
  bool throughShellExec = false;  // a shell that execs it names its own pid
};

void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.name; }

class StandardOutputSpellingTest
    : public ::testing::TestWithParam<SpellingCase> {};

// A log that standard output appends to keeps what it held, as text and as
// a page, however the name of standard output is spelled.
TEST_P(StandardOutputSpellingTest, AppendsToTheLog) {
  const SpellingCase& c = GetParam();
  for (const bool html : {false, true}) {
    const ScratchFolder scratch;
    const std::string log = scratch.write("log.txt", "OLD\n");
    const std::string session = scratch.write("s.txt", kExampleOutput);
    const int appending = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appending, 0);
    ChildOptions options;
    options.stdoutFd = appending;
    options.workingDirectory = c.workingDirectory;
    std::string program = kDraw;
    if (c.throughShellExec) {
      // The shell puts its own pid in the name, then execs the program.
      program = "/bin/sh";
      options.arguments = {"-c", "exec \"$0\" $1 -o /proc/$$/fd/1 \"$2\"",
                           kDraw, html ? "--html" : "", session};
    } else {
      options.arguments = {"-o", c.output, session};
      if (html) options.arguments.insert(options.arguments.begin(), "--html");
    }
    const ChildResult result = runProgram(program, "", options);
    close(appending);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string written = scratch.read("log.txt");
    ASSERT_TRUE(written.starts_with("OLD\n")) << html;
    if (html) {
      EXPECT_TRUE(written.substr(4).starts_with("<!DOCTYPE html>"));
      EXPECT_TRUE(written.ends_with("</html>\n"));
    } else {
      EXPECT_EQ(written.substr(4), kExampleDrawn);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, StandardOutputSpellingTest,
    ::testing::Values(SpellingCase{"DevStdout", "/dev/stdout", ""},
                      SpellingCase{"DoubledSlash", "/dev//fd/1", ""},
                      SpellingCase{"ProcSelfDotDot", "/proc/self/../self/fd/1",
                                   ""},
                      SpellingCase{"FdDotDot", "/dev/fd/../fd/1", ""},
                      SpellingCase{"RelativeFromDev", "fd/1", "/dev"},
                      SpellingCase{"RelativeFromDevFd", "1", "/dev/fd"},
                      SpellingCase{"ProcPidOfAnExecingShell", "", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A descriptor's link that names nothing open here for writing is refused,
// not resolved to a file to replace.
TEST(DrawDestinationTest, ADescriptorNotOpenForWritingIsRefused) {
  const ScratchFolder scratch;
  const std::string session = scratch.write("s.txt", kExampleOutput);
  const std::string kept = scratch.write("kept.txt", "KEPT\n");
  const int reading = open(kept.c_str(), O_RDONLY);
  ASSERT_GE(reading, 0);
  const std::string name = "/proc/self/fd/" + std::to_string(reading);
  ChildOptions options;
  options.arguments = {"-o", name, session};
  const ChildResult result = runProgram(kDraw, "", options);
  close(reading);
  // Opened without close-on-exec, so the child holds it too.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "unionfind-draw: cannot write to '" + name +
                            "': it names no descriptor open here for "
                            "writing\n");
  EXPECT_EQ(scratch.read("kept.txt"), "KEPT\n");
}

// What would make the final rename fail is refused before anything is
// read: the session is never recorded only to be thrown away.
TEST(DrawDestinationTest, WhatCannotBeReplacedIsRefusedAtTheStart) {
  const ScratchFolder scratch;
  struct Case {
    std::string name;
    std::string output;
    std::string message;
  };
  const std::string tooLong = scratch.file(std::string(300, 'a'));
  std::vector<Case> cases = {
      {"TooLong", tooLong,
       "cannot write to '" + tooLong + "': File name too long"}};
  const std::string appendOnly = scratch.write("log.html", "OLD\n");
  auto chattr = [](const char* flag, const std::string& file) {
    ChildOptions options;
    options.arguments = {flag, file};
    return runProgram("/usr/bin/chattr", "", options).exitCode == 0;
  };
  const bool appending = geteuid() == 0 && chattr("+a", appendOnly);
  if (appending) {
    cases.push_back({"AppendOnly", appendOnly,
                     "cannot replace '" + appendOnly +
                         "': it is append-only (>> adds to it)"});
  }
  for (const Case& c : cases) {
    ChildOptions options;
    options.arguments = {"--html", "-o", c.output, "-"};
    ChildProcess child(kDraw, options);
    const ChildResult result = child.wait(std::chrono::seconds(20));
    EXPECT_FALSE(result.timedOut) << c.name;
    EXPECT_EQ(result.err, "unionfind-draw: " + c.message + "\n") << c.name;
    EXPECT_EQ(result.exitCode, 1) << c.name;
  }
  if (appending) {
    chattr("-a", appendOnly);
    EXPECT_EQ(scratch.read("log.html"), "OLD\n");
  } else {
    std::cout << "not tried: an append-only file (needs root and chattr)\n";
  }
}

// A file that a bind mount puts in place cannot be renamed over.
TEST(DrawDestinationTest, AMountPointIsRefusedAtTheStart) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount";
  const ScratchFolder scratch;
  const std::string source = scratch.write("source.html", "SOURCE\n");
  const std::string mounted = scratch.write("mounted.html", "OLD\n");
  ChildOptions options;
  options.arguments = {"-m",
                       "/bin/sh",
                       "-c",
                       "mount --bind \"$1\" \"$2\" || exit 77; "
                       "exec \"$0\" --html -o \"$2\" - </dev/null",
                       kDraw,
                       source,
                       mounted};
  const ChildResult result = runProgram("/usr/bin/unshare", "", options);
  if (result.exitCode == 77 || result.err.starts_with("unshare:"))
    GTEST_SKIP() << "mounting is refused here: " << result.err;
  EXPECT_EQ(result.err, "unionfind-draw: cannot replace '" + mounted +
                            "': it is a mount point\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(scratch.read("source.html"), "SOURCE\n");
}

// A rename that fails only at the end keeps the finished output in its
// temporary file, and says where.
TEST(DrawDestinationTest, AFailedRenameKeepsTheOutputAndNamesIt) {
  const ScratchFolder scratch;
  const std::string draw = reachableDraw(scratch);
  const std::string folder = scratch.file("out");
  std::filesystem::create_directory(folder);
  chmod(folder.c_str(), 0777);
  ChildOptions options;
  options.arguments = {"--html", "-o", folder + "/lesson.html", "-"};
  options.unprivileged = true;  // root would rename all the same
  ChildProcess child(draw, options);
  child.send(kExampleOutput);
  // The live view shows the first listing once the temporary file exists;
  // it may come in one piece with the rest of the session.
  ASSERT_TRUE(
      child.waitForOutputHolding("  2 (size 1)\n", std::chrono::seconds(60)))
      << child.stdoutSoFar();
  chmod(folder.c_str(), 0555);  // the rename is now refused
  const ChildResult result = child.finish();
  chmod(folder.c_str(), 0777);
  EXPECT_EQ(result.exitCode, 1);
  std::string kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    kept = entry.path();
  ASSERT_FALSE(kept.empty()) << "the output was thrown away";
  EXPECT_EQ(result.err, "unionfind-draw: cannot replace '" + folder +
                            "/lesson.html': Permission denied\n"
                            "unionfind-draw: the output is kept in '" +
                            kept + "'\n");
  std::ifstream in(kept);
  const std::string page(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_TRUE(page.ends_with("</html>\n"));
}

// In a sticky, world-writable folder, a link that another user made is not
// followed, as the kernel's open does not follow it; one's own is.
TEST(DrawDestinationTest, ALinkPlantedByAnotherUserIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as another user";
  const ScratchFolder scratch;
  const std::string sticky = stickyFolder(scratch);
  const std::string important = scratch.write("important.conf", "KEEP\n");
  const std::string absent = scratch.file("absent.conf");
  struct Case {
    std::string link;
    std::string target;
  };
  for (const Case& c : {Case{sticky + "/lesson.html", important},
                        Case{sticky + "/dangling.html", absent}}) {
    ChildOptions asNobody;
    asNobody.arguments = {"-s", c.target, c.link};
    asNobody.unprivileged = true;
    ASSERT_EQ(runProgram("/bin/ln", "", asNobody).exitCode, 0);
    ChildOptions options;
    options.arguments = {"--html", "-o", c.link, "-"};
    const ChildResult result = runProgram(kDraw, kExampleOutput, options);
    EXPECT_EQ(result.exitCode, 1) << c.link;
    EXPECT_EQ(result.err,
              "unionfind-draw: cannot write to '" + c.link + "': '" + c.link +
                  "' is a symbolic link that another user made in the "
                  "sticky folder '" +
                  sticky + "', and is not followed\n");
  }
  EXPECT_EQ(scratch.read("important.conf"), "KEEP\n");
  EXPECT_FALSE(std::filesystem::exists(absent));
  // One's own link there is followed, and the file it names replaced.
  const std::string own = sticky + "/own.html";
  std::filesystem::create_symlink(important, own);
  ChildOptions options;
  options.arguments = {"-o", own, "-"};
  const ChildResult result = runProgram(kDraw, kExampleOutput, options);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(scratch.read("important.conf"), kExampleDrawn);
  EXPECT_TRUE(std::filesystem::is_symlink(own));
}

}  // namespace
