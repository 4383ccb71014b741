// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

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
    EXPECT_EQ(out.str(), text + ":" + text + ", \n");
  }
}

TEST(ListingWriterTest, LinesLongerThanTheBufferArriveWhole) {
  std::ostringstream out;
  ListingWriter line(out);
  line.text("heading: ");
  std::string expected = "heading: ";
  for (int i = 0; i < 30000; ++i) {
    line.entry(i, 29999 - i);
    expected += std::to_string(i) + ":" + std::to_string(29999 - i) + ", ";
  }
  line.endLine();
  EXPECT_EQ(out.str(), expected + "\n");
}

}  // namespace
