// The structure's use of the heap: nothing after construction, and nothing
// printed or leaked when construction runs out of memory. This binary
// replaces the global allocation functions to count and fail their calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "StreamRedirect.h"
#include "UnionFind.h"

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
  const long before = allocations;
  for (int i = 0; i < n; ++i) {
    uf.unify(i, (i * 31) % n);
    uf.getGroup((i * 17) % n);
    uf.isConnected(i, (i * 13) % n);
    if (i % 1000 == 0) {
      uf.countGroups();
      uf.printGroups();
      uf.printParents();
    }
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

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
