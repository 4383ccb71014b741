// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <pthread.h>
#include <unionfind/UnionFind.h>

#include <sstream>
#include <string>

#include "ListingWriter.h"

namespace {

// Every digit-count boundary of the table-driven formatting, up to the
// largest node count.
TEST(ListingWriterTest, WritesNumbersInPlainDecimal) {
  for (int value :
       {0, 9, 10, 99, 100, 999, 1000, 9999, 10000, 99999, 100000, 9999999,
        10000000, 99999999, 100000000, 1000000000, 2147483647}) {
    std::ostringstream out;
    ListingWriter line(out);
    line.entry(value, value);
    line.endLine();
    const std::string text = std::to_string(value);
    // Even the last pair keeps its comma and space, so 10 must come out as "10:10, " before the
    // newline.
    EXPECT_EQ(out.str(), text + ":" + text + ", \n");
  }
}

TEST(ListingWriterTest, LinesLongerThanTheBufferArriveWhole) {
  std::ostringstream out;
  ListingWriter line(out);
  line.text("heading: ");
  std::string expected = "heading: ";
  // Ids count up while the second numbers count down, from 0:29999 to 29999:0, so a lost, repeated
  // or reordered piece would show. The whole line is 367,790 characters.
  for (int i = 0; i < 30000; ++i) {
    line.entry(i, 29999 - i);
    expected += std::to_string(i) + ":" + std::to_string(29999 - i) + ", ";
  }
  line.endLine();
  EXPECT_EQ(out.str(), expected + "\n");
}

}  // namespace

namespace {

// A listing needs little stack: both of them, from a thread whose whole
// stack is 32 KiB.
TEST(ListingWriterTest, AListingFitsInASmallThreadStack) {
  // The stream lives in the test's own frame, so the small stack holds only a pointer to it.
  struct Work {
    std::ostringstream out;
  } work;
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 32 * 1024), 0);
  pthread_t thread;
  // The lambda captures nothing, which lets it convert to the plain function pointer needed here;
  // work travels through the void pointer instead.
  ASSERT_EQ(pthread_create(
                &thread, &attributes,
                [](void* argument) -> void* {
                  auto& work = *static_cast<Work*>(argument);
                  UnionFind uf(3000, UnionFind::quiet);
                  uf.unify(1, 2);
                  uf.printParents(work.out);
                  uf.printGroups(work.out);
                  return nullptr;
                },
                &work),
            0);
  // Joining first ensures that the thread has finished writing before the text is read.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  const std::string text = work.out.str();
  EXPECT_TRUE(text.starts_with("printParents(node#:parent#): 0:0, 1:1, 2:1, "));
  // The ending comes from printGroups, where 2999:1 is id and size; as a parent entry, the lone
  // node would read 2999:2999.
  EXPECT_TRUE(text.ends_with(", 2999:1, \n"));
}

}  // namespace
