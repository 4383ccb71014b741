// Every operation after construction must work without the heap. This binary
// replaces the global allocation functions to count their calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "NullStdout.h"
#include "UnionFind.h"

namespace {
// The replaced operators add to this counter, and the test compares two readings of it taken
// around a loop of calls on one structure, so allocations by gtest and by the constructor stay out
// of the result.
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  // malloc may return null for zero bytes, but operator new must not, so a zero size asks for one
  // byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(NoAllocationTest, NothingIsAllocatedAfterConstruction) {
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
  // Read before EXPECT_EQ, so that nothing the check itself allocates is counted.
  const long after = allocations;
  EXPECT_EQ(after, before);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
