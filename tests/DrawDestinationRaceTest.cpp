// SPDX-License-Identifier: MIT
// A name given to -o that another process keeps changing between a regular
// file and a link to a device is decided on by what was opened: the file is
// never opened so as to truncate it, whichever it was when looked at.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "Output.h"
#include "ScratchFolder.h"

namespace {

// Enough opens that, with the names swapped all the while, a check made
// before the open, and not on it, is caught many times over.
constexpr int kOpens = 5000;

// What the one regular file holds, at whichever of the two names it is.
std::string regularFileAt(const ScratchFolder& scratch) {
  for (const char* name : {"drawing.txt", "other"}) {
    if (!std::filesystem::is_symlink(scratch.file(name)))
      return scratch.read(name);
  }
  return "(no regular file)";
}

TEST(DrawDestinationRaceTest, AFileSwappedWithALinkToADeviceIsNeverTruncated) {
  const ScratchFolder scratch;
  const std::string old(64, 'o');
  const std::string name = scratch.write("drawing.txt", old);
  std::filesystem::create_symlink("/dev/zero", scratch.file("other"));
  const int folder = open(scratch.path().c_str(), O_PATH | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  if (renameat2(folder, "drawing.txt", folder, "other", RENAME_EXCHANGE) != 0) {
    const int error = errno;
    close(folder);
    GTEST_SKIP() << "renameat2 cannot exchange names here: "
                 << std::strerror(error);
  }
  std::atomic<bool> done = false;
  std::thread swapper([&] {
    while (!done)
      renameat2(folder, "drawing.txt", folder, "other", RENAME_EXCHANGE);
  });
  int failed = 0;
  for (int i = 0; i < kOpens; ++i) {
    // Opened and dropped: a temporary file is removed, the device left.
    Output output(1, "", false);
    if (!output.open(name)) ++failed;
  }
  done = true;
  swapper.join();
  close(folder);
  EXPECT_EQ(regularFileAt(scratch), old);
  EXPECT_EQ(failed, 0) << "opens refused";
  EXPECT_EQ(scratch.listing(), "drawing.txt other ");
}

}  // namespace
