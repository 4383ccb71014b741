// Where unionfind-draw writes: the input is never overwritten, a file is
// replaced only once its output is complete, and the standard descriptors
// it starts with are never confused with the files it opens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "DialogueSession.h"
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
  EXPECT_EQ(result.err, "unionfind-draw: cannot write to " + output +
                            ": it is the input\n");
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
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(write(ends[1], input.data(), half), static_cast<ssize_t>(half));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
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

}  // namespace
