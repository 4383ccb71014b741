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
#include <utility>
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

// The result of running unionfind-draw on a session that never ends: what
// is refused before the session is refused with its input still open.
ChildResult refusedAtTheStart(const std::vector<std::string>& arguments) {
  ChildOptions options;
  options.arguments = arguments;
  ChildProcess child(kDraw, options);
  return child.wait(std::chrono::seconds(20));
}

// A name longer than its folder takes could never be renamed to: it is
// refused before anything is read.
TEST(DrawDestinationTest, ANameTooLongIsRefusedAtTheStart) {
  const ScratchFolder scratch;
  const std::string tooLong = scratch.file(std::string(300, 'a'));
  const ChildResult result = refusedAtTheStart({"--html", "-o", tooLong, "-"});
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.err, "unionfind-draw: cannot write to '" + tooLong +
                            "': File name too long\n");
  EXPECT_EQ(result.exitCode, 1);
}

// Sets an inode flag with chattr, and takes it off again when it goes.
class FileFlag {
 public:
  FileFlag(std::string path, const char* flag)
      : path_(std::move(path)), flag_(flag) {
    set_ = change(std::string("+") + flag_);
  }
  ~FileFlag() {
    if (set_) change(std::string("-") + flag_);
  }
  FileFlag(const FileFlag&) = delete;
  FileFlag& operator=(const FileFlag&) = delete;
  bool isSet() const { return set_; }

 private:
  bool change(const std::string& how) const {
    ChildOptions options;
    options.arguments = {how, path_};
    return runProgram("/usr/bin/chattr", "", options).exitCode == 0;
  }
  std::string path_;
  const char* flag_;
  bool set_ = false;
};

// An append-only file keeps what it holds, and an append-only folder lets
// no file in it be renamed over, old or new: each is refused before the
// session, not once it is recorded.
TEST(DrawDestinationTest, WhatIsAppendOnlyIsRefusedAtTheStart) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to make a file append-only";
  const ScratchFolder scratch;
  const std::string log = scratch.write("log.html", "OLD\n");
  const std::string folder = scratch.file("folder");
  std::filesystem::create_directory(folder);
  const std::string kept = scratch.write("folder/kept.html", "KEPT\n");
  const std::string made = folder + "/new.html";
  struct Case {
    std::string output;
    std::string message;
  };
  const std::vector<Case> cases = {
      {log, "cannot replace '" + log + "': it is append-only (>> adds to it)"},
      {kept, "cannot replace '" + kept + "': its folder '" + folder +
                 "' is append-only"},
      {made, "cannot write to '" + made + "': its folder '" + folder +
                 "' is append-only"}};
  const FileFlag appendOnlyLog(log, "a");
  const FileFlag appendOnlyFolder(folder, "a");
  if (!appendOnlyLog.isSet() || !appendOnlyFolder.isSet())
    GTEST_SKIP() << "chattr +a is refused on this filesystem";
  for (const Case& c : cases) {
    const ChildResult result =
        refusedAtTheStart({"--html", "-o", c.output, "-"});
    EXPECT_FALSE(result.timedOut) << c.output;
    EXPECT_EQ(result.err, "unionfind-draw: " + c.message + "\n");
    EXPECT_EQ(result.exitCode, 1) << c.output;
  }
  EXPECT_EQ(scratch.read("log.html"), "OLD\n");
  EXPECT_EQ(scratch.read("folder/kept.html"), "KEPT\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1)
      << "a file was left in the folder";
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

// The user that ChildOptions::unprivileged runs as.
constexpr uid_t kNobody = 65534;

// In a sticky, world-writable folder, a link that another user made is not
// followed, as the kernel's open does not follow it, wherever it stands in
// the name: as its last part, as a folder of it, or reached through a link
// of one's own.
TEST(DrawDestinationTest, ALinkPlantedByAnotherUserIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as another user";
  const ScratchFolder scratch;
  const std::string sticky = stickyFolder(scratch);
  const std::string important = scratch.write("important.conf", "KEEP\n");
  const std::string absent = scratch.file("absent.conf");
  const std::string roots = scratch.file("roots");  // a folder of root's
  std::filesystem::create_directory(roots);
  scratch.write("roots/victim.txt", "KEEP\n");
  struct Case {
    std::string link;    // nobody's
    std::string target;  // what it points at
    std::string output;  // what -o is given
  };
  const std::vector<Case> cases = {
      {sticky + "/lesson.html", important, sticky + "/lesson.html"},
      {sticky + "/dangling.html", absent, sticky + "/dangling.html"},
      {sticky + "/folder", roots, sticky + "/folder/victim.txt"},
      {sticky + "/scratch", scratch.path(),
       sticky + "/scratch/roots/victim.txt"}};
  for (const Case& c : cases) {
    ChildOptions asNobody;
    asNobody.arguments = {"-s", c.target, c.link};
    asNobody.unprivileged = true;
    ASSERT_EQ(runProgram("/bin/ln", "", asNobody).exitCode, 0);
  }
  // One's own link there is followed, to nobody's, which is not.
  const std::string own = sticky + "/own";
  std::filesystem::create_symlink("folder/victim.txt", own);
  std::vector<std::pair<std::string, std::string>> refused;  // output, link
  for (const Case& c : cases) refused.emplace_back(c.output, c.link);
  refused.emplace_back(own, sticky + "/folder");
  // Held open for appending, inherited: a planted link that leads to it
  // makes no name of a descriptor.
  const int appending = open(important.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(appending, 0);
  for (const auto& [output, link] : refused) {
    ChildOptions options;
    options.arguments = {"--html", "-o", output, "-"};
    const ChildResult result = runProgram(kDraw, kExampleOutput, options);
    EXPECT_EQ(result.exitCode, 1) << output;
    EXPECT_EQ(result.err,
              "unionfind-draw: cannot write to '" + output + "': '" + link +
                  "' is a symbolic link that another user made in the "
                  "sticky folder '" +
                  sticky + "', and is not followed\n");
  }
  close(appending);
  EXPECT_EQ(scratch.read("important.conf"), "KEEP\n");
  EXPECT_EQ(scratch.read("roots/victim.txt"), "KEEP\n");
  EXPECT_FALSE(std::filesystem::exists(absent));
}

// A link the kernel's rule lets be followed is followed, as the last part
// of the name and as a folder of it, and the file it leads to replaced.
struct FollowedLinkCase {
  const char* name;
  mode_t folderMode;
  uid_t folderOwner;
  uid_t linkOwner;
};

void PrintTo(const FollowedLinkCase& c, std::ostream* os) { *os << c.name; }

class FollowedLinkTest : public ::testing::TestWithParam<FollowedLinkCase> {};

TEST_P(FollowedLinkTest, LeadsToTheFileReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a link away";
  const FollowedLinkCase& c = GetParam();
  const ScratchFolder scratch;
  const std::string folder = scratch.file("folder");
  std::filesystem::create_directory(folder);
  const std::string roots = scratch.file("roots");
  std::filesystem::create_directory(roots);
  scratch.write("roots/a.txt", "KEEP\n");
  scratch.write("roots/b.txt", "KEEP\n");
  const std::pair<std::string, std::string> links[] = {
      {"file.txt", roots + "/a.txt"}, {"folder", roots}};
  for (const auto& [name, target] : links) {
    const std::string link = folder + "/" + name;
    std::filesystem::create_symlink(target, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
  }
  ASSERT_EQ(chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
  ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
  for (const std::string& output :
       {folder + "/file.txt", folder + "/folder/b.txt"}) {
    ChildOptions options;
    options.arguments = {"-o", output, "-"};
    const ChildResult result = runProgram(kDraw, kExampleOutput, options);
    EXPECT_EQ(result.err, "") << output;
    EXPECT_EQ(result.exitCode, 0) << output;
  }
  EXPECT_EQ(scratch.read("roots/a.txt"), kExampleDrawn);
  EXPECT_EQ(scratch.read("roots/b.txt"), kExampleDrawn);
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "/file.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Links, FollowedLinkTest,
    ::testing::Values(
        FollowedLinkCase{"OwnInAStickyWorldWritableFolder", 01777, 0, 0},
        FollowedLinkCase{"AnothersInAStickyFolderOthersMayNotWrite", 01755, 0,
                         kNobody},
        FollowedLinkCase{"TheFolderOwnersInAStickyFolder", 01777, kNobody,
                         kNobody},
        FollowedLinkCase{"AnothersInAFolderWithoutTheStickyBit", 0777, 0,
                         kNobody}),
    [](const auto& info) { return std::string(info.param.name); });

// Root may replace any file in a sticky folder, as the kernel lets it.
TEST(DrawDestinationTest, RootReplacesAnothersFileInAnothersStickyFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  const ScratchFolder scratch;
  const std::string sticky = stickyFolder(scratch);
  ASSERT_EQ(chown(sticky.c_str(), kNobody, kNobody), 0);
  const std::string theirs = scratch.write("sticky/theirs.txt", "OLD\n");
  ASSERT_EQ(chown(theirs.c_str(), kNobody, kNobody), 0);
  ChildOptions options;
  options.arguments = {"-o", theirs, "-"};
  const ChildResult result = runProgram(kDraw, kExampleOutput, options);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(scratch.read("sticky/theirs.txt"), kExampleDrawn);
  struct stat status;
  ASSERT_EQ(stat(theirs.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, kNobody);
}

// A pipe is written directly, never replaced: another user's in a sticky
// folder is written as any pipe the user may write.
TEST(DrawDestinationTest, AnothersPipeInAStickyFolderIsWrittenDirectly) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user";
  const ScratchFolder scratch;
  const std::string sticky = stickyFolder(scratch);
  const std::string draw = reachableDraw(scratch);
  const std::string pipe = sticky + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
  ASSERT_EQ(chmod(pipe.c_str(), 0666), 0);
  // Open first, so that the writer's open does not wait for a reader.
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ChildOptions options;
  options.arguments = {"-o", pipe, "-"};
  options.unprivileged = true;
  const ChildResult result = runProgram(draw, kExampleOutput, options);
  std::string drawn;
  char buffer[4096];
  for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;)
    drawn.append(buffer, static_cast<std::size_t>(got));
  close(reader);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(drawn, kExampleDrawn);
}

// A file open here for reading and writing, not appending, as the shell's
// <> opens it, is no reason to write in place, where the output would land
// over the first bytes and leave the rest: it is replaced once the output
// is complete. One open for appending is appended to.
struct SharedFileCase {
  const char* name;
  int flags;  // how the inherited descriptor opens the file
  off_t offset;
  bool asStandardOutput;
  bool appended;
};

TEST(DrawDestinationTest, AFileOpenForReadingAndWritingIsReplaced) {
  const std::string old = repeat("an old line of the file\n", 5000);
  for (const SharedFileCase& c : {
           SharedFileCase{"ReadWrite", O_RDWR, 0, false, false},
           SharedFileCase{"ReadWriteAtAnOffset", O_RDWR, 10, false, false},
           SharedFileCase{"StandardOutput", O_RDWR, 0, true, false},
           SharedFileCase{"Appending", O_RDWR | O_APPEND, 0, false, true},
       }) {
    const ScratchFolder scratch;
    const std::string out = scratch.write("out.txt", old);
    const int shared = open(out.c_str(), c.flags);  // inherited by the child
    ASSERT_GE(shared, 0);
    ASSERT_EQ(lseek(shared, c.offset, SEEK_SET), c.offset);
    ChildOptions options;
    options.arguments = {"-o", out, "-"};
    if (c.asStandardOutput) options.stdoutFd = shared;
    const ChildResult result = runProgram(kDraw, kExampleOutput, options);
    close(shared);
    EXPECT_EQ(result.err, "") << c.name;
    EXPECT_EQ(result.exitCode, 0) << c.name;
    const std::string written = scratch.read("out.txt");
    const std::string expected =
        c.appended ? old + kExampleDrawn : kExampleDrawn;
    EXPECT_TRUE(written == expected) << c.name << ": " << written.size()
                                     << " bytes, not " << expected.size();
    EXPECT_EQ(scratch.listing(), "out.txt ") << c.name;
  }
  // Named as the descriptor, it has no name to replace: it is refused.
  const ScratchFolder scratch;
  const std::string out = scratch.write("out.txt", old);
  const int shared = open(out.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(shared, 0);
  ChildOptions options;
  options.arguments = {"-o", "/dev/stdout", "-"};
  options.stdoutFd = shared;
  const ChildResult result = runProgram(kDraw, kExampleOutput, options);
  close(shared);
  EXPECT_EQ(result.err,
            "unionfind-draw: cannot write to '/dev/stdout': it is open here "
            "for reading and writing, and would be written over in place; "
            "name the file instead\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(scratch.read("out.txt") == old);
}

}  // namespace
