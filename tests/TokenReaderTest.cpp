// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "LoopbackConnection.h"
#include "MemoryFile.h"
#include "TokenReader.h"

namespace {

// A descriptor reading bytes from memory, as standard input would.
class InputFile {
 public:
  explicit InputFile(const std::string& bytes) : fd_(memoryFile(bytes)) {}
  // The descriptor closes with this object, so an InputFile has to outlive every read made through
  // fd(). The tests declare it before the TokenReader, which is therefore destroyed first.
  ~InputFile() { close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Inputs far larger than the reader's buffer are made by the test that
// uses them, from a run of one byte, not stored in the table.
struct LongRun {
  std::size_t length = 0;
  char byte = 0;
};

// The run comes first and the table's own text after it. With the default length of 0 the run is
// empty and the input is the text alone.
std::string withRun(const LongRun& run, const std::string& after) {
  return std::string(run.length, run.byte) + after;
}

// The expected value is compared only where isNumber is true, so the 0 in the other rows is a
// filler and not an expectation.
struct NumberCase {
  const char* name;
  std::string input;  // after the run
  bool isNumber;
  std::int64_t value;
  LongRun run = {};
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

// No row ends in a space or newline, so here the end of input has to end the token. Text that
// isn't a number is still a kWord, with isNumber false, and not an error.
TEST_P(NumberTest, JudgesTheWholeToken) {
  const NumberCase& c = GetParam();
  InputFile file(withRun(c.run, c.input));
  TokenReader reader(file.fd());
  const Token token = reader.next();
  ASSERT_EQ(token.kind, Token::kWord);
  EXPECT_EQ(token.isNumber, c.isNumber);
  if (c.isNumber) {
    EXPECT_EQ(token.value, c.value);
  }
}

// This is 2^40 = 1,099,511,627,776, the magnitude at which the rows below expect larger numbers to
// stop. Twenty nines are more than a 64-bit integer holds, so adding up digits without a bound
// would overflow.
constexpr std::int64_t kClamp = std::int64_t{1} << 40;

// The long rows tell apart rules that short inputs can't. Ten million zeros and then a 3 give 3,
// so the clamp has to follow the value and not the digit count. Ten million ones and then an x are
// no number, so bytes still have to be judged after the clamp is reached. The Nul row passes its
// length, 2, because a plain literal would end at the zero byte and read as "1".
INSTANTIATE_TEST_SUITE_P(
    Tokens, NumberTest,
    ::testing::Values(
        NumberCase{"Plain", "42", true, 42},
        NumberCase{"LeadingZeros", "007", true, 7},
        NumberCase{"Plus", "+3", true, 3},
        NumberCase{"MinusZero", "-0", true, 0},
        NumberCase{"Negative", "-12", true, -12},
        NumberCase{"BarePlus", "+", false, 0},
        NumberCase{"BareMinus", "-", false, 0},
        NumberCase{"TwoSigns", "+-1", false, 0},
        NumberCase{"SignInside", "1-2", false, 0},
        NumberCase{"TrailingLetters", "3abc", false, 0},
        NumberCase{"Decimal", "1.5", false, 0},
        NumberCase{"Hex", "0x10", false, 0},
        NumberCase{"Nul", std::string("1\0", 2), false, 0},
        NumberCase{"TwentyDigitsClamp", "99999999999999999999", true, kClamp},
        NumberCase{"NegativeTwentyDigitsClamp", "-99999999999999999999", true,
                   -kClamp},
        NumberCase{"LongRunOfZerosThenThree", "3", true, 3, {10'000'000, '0'}},
        NumberCase{"LongRunOfDigits", "", true, kClamp, {10'000'000, '9'}},
        NumberCase{
            "LongTokenWithALetterAtTheEnd", "x", false, 0, {10'000'000, '1'}}),
    [](const auto& info) { return std::string(info.param.name); });

// The six are space, tab, carriage return, newline, vertical tab and form feed. The space after +3
// must not yield an empty word, and a second call at the end has to report kEnd again.
TEST(TokenReaderTest, SplitsAtTheSixSpacesAndEndsCleanly) {
  InputFile file(" \t1\r\n-2\v\f+3 ");
  TokenReader reader(file.fd());
  for (std::int64_t expected : {1, -2, 3}) {
    const Token token = reader.next();
    ASSERT_EQ(token.kind, Token::kWord);
    EXPECT_EQ(token.value, expected);
  }
  EXPECT_EQ(reader.next().kind, Token::kEnd);
  EXPECT_EQ(reader.next().kind, Token::kEnd);
}

// The second skipLine is the delicate one: if it looked for the next newline regardless, it would
// swallow "3 tail" and the following token would be kEnd.
TEST(TokenReaderTest, SkipLineDiscardsThroughTheNewlineOnly) {
  InputFile file("1 junk more\n2\n3 tail");
  TokenReader reader(file.fd());
  EXPECT_EQ(reader.next().value, 1);
  reader.skipLine();
  EXPECT_EQ(reader.next().value, 2);
  reader.skipLine();  // the token ended at its newline: nothing more goes
  EXPECT_EQ(reader.next().value, 3);
  reader.skipLine();  // to the end of input
  EXPECT_EQ(reader.next().kind, Token::kEnd);
}

TEST(TokenReaderTest, ReportsAFailedReadWithItsErrno) {
  const int directory = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  TokenReader reader(directory);
  const Token token = reader.next();
  EXPECT_EQ(token.kind, Token::kReadError);
  EXPECT_EQ(token.error, EISDIR);
  close(directory);
}

// A read that fails in the middle of a token is the token's end: the bytes
// before it are not taken for a number.
TEST(TokenReaderTest, AReadErrorInsideATokenIsReported) {
  LoopbackConnection connection;
  ASSERT_EQ(write(connection.client(), "12", 2), 2);
  TokenReader reader(connection.accepted());
  // The two bytes are in the reader's queue before the connection is reset.
  for (int queued = 0; queued < 2;)
    ASSERT_EQ(ioctl(connection.accepted(), FIONREAD, &queued), 0);
  // The reset has to come before next(): "12" has no delimiter after it, so the reader must ask
  // for more bytes to find the token's end, and on an open, silent connection it could wait for
  // them. Taking the failure for the end of input would yield the number 12.
  connection.reset();
  const Token token = reader.next();
  EXPECT_EQ(token.kind, Token::kReadError);
  EXPECT_EQ(token.error, ECONNRESET);
}

struct QuoteCase {
  const char* name;
  std::string token;  // after the run
  std::string quoted;
  LongRun run = {};
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.name; }

class QuoteTest : public ::testing::TestWithParam<QuoteCase> {};

// The added newline ends the token and must not appear in the quotation.
TEST_P(QuoteTest, ShowsAShortPrintablePrefix) {
  const QuoteCase& c = GetParam();
  InputFile file(withRun(c.run, c.token) + "\n");
  TokenReader reader(file.fd());
  EXPECT_EQ(reader.next().quoted(), c.quoted);
}

// Forty bytes are shown whole; a longer token shows its first forty, an ellipsis and its full
// length, so 10,000,000 has to be counted although only a prefix is shown. Unprintable bytes
// become \x and two hex digits, while quotes and backslashes get a backslash, which keeps the
// closing quote unambiguous.
INSTANTIATE_TEST_SUITE_P(
    Tokens, QuoteTest,
    ::testing::Values(
        QuoteCase{"Short", "1.5", "\"1.5\""},
        QuoteCase{"ControlAndHighBytes", std::string("a\0\x1b\x7f\xff", 5),
                  "\"a\\x00\\x1b\\x7f\\xff\""},
        QuoteCase{"QuoteAndBackslash", "\"\\", "\"\\\"\\\\\""},
        QuoteCase{"ExactlyFortyBytes", std::string(40, 'x'),
                  "\"" + std::string(40, 'x') + "\""},
        QuoteCase{"Longer",
                  "",
                  "\"" + std::string(40, 'x') + "...\" (10000000 bytes)",
                  {10'000'000, 'x'}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
