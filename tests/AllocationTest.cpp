// SPDX-License-Identifier: MIT
// The structure's use of the heap: nothing after construction, and nothing
// printed or leaked when construction runs out of memory. This binary
// replaces the global allocation functions to count and fail their calls.
#include <gtest/gtest.h>
#include <unionfind/UnionFind.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DrawFilter.h"
#include "MemoryFile.h"
#include "Output.h"
#include "ScratchFolder.h"
#include "StreamRedirect.h"

namespace {
long allocations = 0;  // calls so far
long live = 0;         // blocks not yet freed
long failCall = 0;     // the call that fails, 0 for none
}  // namespace

void* operator new(std::size_t size) {
  if (++allocations == failCall) throw std::bad_alloc();
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  ++live;
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  if (p != nullptr) --live;
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

TEST(AllocationTest, NothingIsAllocatedAfterConstruction) {
  NullStdout quiet;
  constexpr int n = 5000;
  UnionFind uf(n, false);
  std::vector<std::pair<int, int>> batch;
  for (int i = 0; i < 100; ++i) batch.emplace_back(i, (i * 7919) % n);
  std::unique_ptr<bool[]> connected(new bool[batch.size()]);
  const long before = allocations;
  for (int i = 0; i < n; ++i) {
    uf.unify(i, (i * 31) % n);
    uf.getGroup((i * 17) % n);
    static_cast<void>(uf.isConnected(i, (i * 13) % n));
    static_cast<void>(uf.getGroupSize((i * 11) % n));
    if (i % 1000 == 0) {
      UnionFind moved(std::move(uf));
      uf = std::move(moved);
      static_cast<void>(uf.countGroups());
      uf.printGroups();
      uf.printParents();
      uf.unifyAll(batch);
      uf.isConnectedAll(batch, {connected.get(), batch.size()});
    }
    if (i % 2500 == 0) uf.reset();
  }
  EXPECT_EQ(allocations, before);
}

// Either array may be the one that cannot be had; the other must not leak,
// and the construction line must not appear.
TEST(AllocationTest, FailedAllocationPrintsAndLeaksNothing) {
  for (long failing : {1, 2}) {
    CaptureStdout out;
    const long liveBefore = live;
    failCall = allocations + failing;
    EXPECT_THROW(UnionFind(1000, false), std::bad_alloc) << "array " << failing;
    failCall = 0;
    EXPECT_EQ(live, liveBefore) << "array " << failing;
    EXPECT_EQ(out.take(), "") << "array " << failing;
  }
}

// unionfind-draw's filter, whichever of its allocations fails: every byte of
// the transcript still comes out, in order, with one note, and nothing leaks.
TEST(AllocationTest, AFailedAllocationInTheFilterLosesNoInput) {
  const std::string transcript =
      "UnionFind constructor: Creating 3 nodes \n"
      "printGroups(id:size): 0:1, 1:1, 2:1, \n"
      "printParents(node#:parent#): 0:0, 1:1, 2:2, \n"
      "Unifying 0 with 1...\n"
      "printGroups(id:size): 0:2, 2:1, \n"
      "printParents(node#:parent#): 0:0, 1:0, 2:2, \n"
      "Unifying 2 with 1...\n"
      "Done - all groups have nodes are part of the same group\n";
  auto run = [&](long failing, std::string& err) {
    const int input = memoryFile(transcript);
    const int output = memoryFile();
    std::ostringstream messages;
    int status;
    {
      StreamRedirect toErr(std::cerr, messages.rdbuf());
      Output out(output);
      failCall = failing == 0 ? 0 : allocations + failing;
      status = runDraw(DrawOptions{}, input, "input", &out, nullptr);
      failCall = 0;
    }
    err = messages.str();
    std::string drawn = contentsOf(output);
    close(input);
    close(output);
    // Drawings were promised: one not made is a failure.
    EXPECT_EQ(status, err.empty() ? 0 : 1) << "allocation " << failing;
    return drawn;
  };
  std::string err;
  const long before = allocations;
  const std::string whole = run(0, err);
  const long needed = allocations - before;
  ASSERT_GT(needed, 10);
  err.reserve(4096);  // so that a longer message needs no block of its own
  for (long failing = 1; failing <= needed; ++failing) {
    const long liveBefore = live;
    {
      const std::string drawn = run(failing, err);
      std::size_t at = 0;  // every transcript line comes out, in order
      std::istringstream lines(transcript);
      for (std::string line; std::getline(lines, line);) {
        at = drawn.find(line + "\n", at);
        ASSERT_NE(at, std::string::npos)
            << "allocation " << failing << ": " << line;
      }
      EXPECT_LE(drawn.size(), whole.size()) << "allocation " << failing;
      EXPECT_EQ(err.find("out of memory"), err.rfind("out of memory"))
          << "allocation " << failing << ": one note: " << err;
    }
    EXPECT_EQ(live, liveBefore) << "allocation " << failing;
  }
}

// Drawing to a file named by -o, whichever allocation fails, the file still
// gets the whole session, undrawn from there on, and the note says so.
TEST(AllocationTest, AFailedAllocationKeepsTheSessionInTheNamedFile) {
  const std::string transcript =
      "UnionFind constructor: Creating 2 nodes \n"
      "printGroups(id:size): 0:1, 1:1, \n"
      "printParents(node#:parent#): 0:0, 1:1, \n"
      "Unifying 0 with 1...\n"
      "Done - all groups have nodes are part of the same group\n";
  const ScratchFolder scratch;
  const std::string path = scratch.write("nf.txt", "OLD\n");
  for (long failing = 1, failed = 1; failed != 0; ++failing) {
    const int input = memoryFile(transcript);
    std::ostringstream messages;
    int status;
    {
      StreamRedirect toErr(std::cerr, messages.rdbuf());
      Output out;
      ASSERT_TRUE(out.open(path));
      failCall = allocations + failing;
      status = runDraw(DrawOptions{}, input, "input", &out, nullptr);
      failed = failCall <= allocations ? 1 : 0;  // 0: nothing left to fail
      failCall = 0;
    }
    close(input);
    const std::string err = messages.str();
    if (failed == 0) {
      EXPECT_EQ(status, 0);
      break;
    }
    EXPECT_EQ(status, 1) << "allocation " << failing;
    const std::string written = scratch.read("nf.txt");
    std::size_t at = 0;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) {
      at = written.find(line + "\n", at);
      ASSERT_NE(at, std::string::npos)
          << "allocation " << failing << ": " << line;
    }
    EXPECT_NE(err.find("out of memory"), std::string::npos) << err;
    EXPECT_NE(err.find("the session is written to '" + path +
                       "' all the same, undrawn from there on\n"),
              std::string::npos)
        << "allocation " << failing << ": " << err;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
